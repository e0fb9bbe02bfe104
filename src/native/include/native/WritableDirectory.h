// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* The engine's writable directory as the iOS host classes see it: plain C, for AppController.m. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The folder the engine writes to (share.jpg among its files), with its trailing '/', as the game's
   ObjcHost was given it; "" before there is one. */
const char* BorinWritableDirectory(void);

#ifdef __cplusplus
}
#endif
