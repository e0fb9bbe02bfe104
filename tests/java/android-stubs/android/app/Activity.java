// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.app;

/** Stand-in for the Android API: SDL's activity, for the app com.borin.game. */
public class Activity extends android.content.Context {
    private final android.content.pm.PackageManager packages = new android.content.pm.PackageManager();

    @Override public android.content.pm.PackageManager getPackageManager() { return packages; }
    @Override public String getPackageName() { return "com.borin.game"; }

    @Override
    public void startActivity(android.content.Intent intent) {
        standin.Device.record("startActivity " + intent);
        android.net.Uri data = intent.getData();
        if (data != null && !standin.Device.opens(data.getScheme())) throw new android.content.ActivityNotFoundException();
    }
}
