// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

/** The bridge test's stand-in for the Android activity: answers the install queries from CallLog. */
public final class AppActivity {
    private static boolean asked(String game) {
        CallLog.add("AppActivity", "isAppInstalled" + game, "");
        return CallLog.isInstalled(game);
    }

    public static boolean isAppInstalledMARLO() { return asked("MARLO"); }
    public static boolean isAppInstalledRUBIN() { return asked("RUBIN"); }
    public static boolean isAppInstalledVELTA() { return asked("VELTA"); }
    public static boolean isAppInstalledPENDA() { return asked("PENDA"); }
    public static boolean isAppInstalledDACOR() { return asked("DACOR"); }
}
