// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.util;

/** Stand-in for the Android API: each line goes to the device's events. */
public final class Log {
    private Log() {}
    public static int i(String tag, String message) { return line("I", tag, message); }
    public static int w(String tag, String message) { return line("W", tag, message); }
    public static int e(String tag, String message) { return line("E", tag, message); }

    private static int line(String level, String tag, String message) {
        standin.Device.record("log " + level + " " + tag + ": " + message);
        return 0;
    }
}
