// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

/** Stand-in for the class Gradle generates from app/build.gradle. */
public final class BuildConfig {
    public static final String PACKAGE_MARLO = "com.borin.marlo";
    public static final String PACKAGE_RUBIN = "com.borin.rubin";
    public static final String PACKAGE_VELTA = "com.borin.velta";
    public static final String PACKAGE_PENDA = "com.borin.penda";
    public static final String PACKAGE_DACOR = "com.borin.dacor";
    public static final String MAKER_NAME = "Borin Games";

    private BuildConfig() {}
}
