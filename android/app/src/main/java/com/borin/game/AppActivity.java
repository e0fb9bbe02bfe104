// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

import android.content.Context;
import android.content.pm.PackageManager;
import android.util.Log;

import org.libsdl.app.SDL;
import org.libsdl.app.SDLActivity;

/**
 * Borin's activity: SDL's, loading the libraries the game is made of, and answering the game's
 * questions about which sibling games are installed.
 */
public class AppActivity extends SDLActivity {
    static final String TAG = "Borin";

    @Override
    protected String[] getLibraries() {
        // In load order; "main" is the game, whose SDL_main SDL calls on the game's thread.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    // The game calls these through JNI on its own thread; the package manager answers on any thread.
    public static boolean isAppInstalledMARLO() { return isInstalled(BuildConfig.PACKAGE_MARLO); }
    public static boolean isAppInstalledRUBIN() { return isInstalled(BuildConfig.PACKAGE_RUBIN); }
    public static boolean isAppInstalledVELTA() { return isInstalled(BuildConfig.PACKAGE_VELTA); }
    public static boolean isAppInstalledPENDA() { return isInstalled(BuildConfig.PACKAGE_PENDA); }
    public static boolean isAppInstalledDACOR() { return isInstalled(BuildConfig.PACKAGE_DACOR); }

    /**
     * Whether the package is on the device; it must be listed under queries in the manifest. A query
     * that cannot be asked counts as installed: the game advertises only games the player lacks.
     */
    private static boolean isInstalled(String packageName) {
        Context context = SDL.getContext();
        if (context == null) {
            Log.e(TAG, "no activity to ask whether " + packageName + " is installed");
            return true;
        }
        try {
            context.getPackageManager().getPackageInfo(packageName, 0);
            return true;
        } catch (PackageManager.NameNotFoundException e) {
            return false;
        }
    }
}
