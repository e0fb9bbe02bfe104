// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.content;

/** Stand-in for the Android API: strings come from the app's resources, as the device has them. */
public abstract class Context {
    public abstract android.content.pm.PackageManager getPackageManager();
    public abstract String getPackageName();
    public abstract void startActivity(Intent intent);

    public final String getString(int id, Object... args) {
        return String.format(standin.Device.string(resourceName(id)), args);
    }

    /** The name of the string resource with this id in the app's R class. */
    private static String resourceName(int id) {
        for (java.lang.reflect.Field field : com.borin.game.R.string.class.getFields()) {
            try {
                if (field.getInt(null) == id) return field.getName();
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(e);
            }
        }
        throw new IllegalStateException("no string resource with id " + id);
    }
}
