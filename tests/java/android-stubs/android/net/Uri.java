// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.net;

/** Stand-in for the Android API. */
public abstract class Uri {
    public static Uri parse(String text) { return null; }
    public static String encode(String text) { return text; }
}
