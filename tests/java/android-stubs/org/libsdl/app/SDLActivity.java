// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package org.libsdl.app;

/** Stand-in for SDL's activity. */
public class SDLActivity extends android.app.Activity {
    protected String[] getLibraries() { return new String[0]; }
}
