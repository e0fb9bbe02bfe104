// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// How many threads this program has started: a test program linked with ThreadStarts.cpp has its own
// pthread_create, which counts each one before the C library starts it.
#pragma once

namespace testing_support {

int threadsStarted();

}  // namespace testing_support
