// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

/** Stand-in for the class Gradle generates from the app's resources. */
public final class R {
    private R() {}

    public static final class string {
        public static final int app_name = 1;
        public static final int share_text = 2;
        public static final int share_title = 3;

        private string() {}
    }
}
