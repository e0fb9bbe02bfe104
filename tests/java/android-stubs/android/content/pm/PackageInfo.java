// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.content.pm;

/** Stand-in for the Android API. */
public class PackageInfo {}
