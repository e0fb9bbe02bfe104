// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.app;

/** Stand-in for the Android API, just enough for the shipped host classes to load and run. */
public class Activity extends android.content.Context {
    @Override public android.content.pm.PackageManager getPackageManager() { return null; }
    @Override public String getPackageName() { return ""; }
    @Override public void startActivity(android.content.Intent intent) {}
}
