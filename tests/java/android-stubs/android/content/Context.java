// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.content;

/** Stand-in for the Android API, just enough for the shipped host classes to load and run. */
public abstract class Context {
    public abstract android.content.pm.PackageManager getPackageManager();
    public abstract String getPackageName();
    public abstract void startActivity(Intent intent);
    public final String getString(int id, Object... args) { return ""; }
}
