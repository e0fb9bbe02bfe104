// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package org.libsdl.app;

/** Stand-in for SDL's class: the running activity, once SDL's onCreate has run. */
public class SDL {
    private static android.content.Context context;

    public static android.content.Context getContext() { return context; }

    public static void setContextForTest(android.content.Context activity) { context = activity; }
}
