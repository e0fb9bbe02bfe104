// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The handles Android's native host is reached through, as SDL keeps them.
#pragma once

namespace engine {

// The game thread's JNIEnv*, as SDL attached it.
void* androidJniEnv();
// A new local reference to SDL's activity (a jobject); the caller deletes it.
void* androidActivity();

}  // namespace engine
