// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.os;

/** Stand-in for the Android API. */
public class Looper {
    private static final Looper main = new Looper();

    public static Looper getMainLooper() { return main; }
}
