// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package org.libsdl.app;

/** Stand-in for SDL's class: no activity has started, as before SDL's onCreate. */
public class SDL {
    public static android.content.Context getContext() { return null; }
}
