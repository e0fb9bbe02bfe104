// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.content.pm;

/** Stand-in for the Android API: answers for the device's installed packages. */
public class PackageManager {
    public static class NameNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;
    }

    public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
        standin.Device.record("getPackageInfo " + packageName + " " + flags);
        if (!standin.Device.isInstalled(packageName)) throw new NameNotFoundException();
        return new PackageInfo();
    }
}
