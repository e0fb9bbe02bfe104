// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#pragma once

namespace engine {

// When SDL's video starts on X11, Xlib reads the input method's compose table: some 800 KB, a
// character at a time, 9 to 15 ms of the start-up. The engine takes no typed text, so while one of
// these lives Xlib is pointed at an empty table instead. A table the player named is kept.
//
// It changes the environment, which no other thread may read meanwhile: make it before the first
// thread starts, and let it go once every thread started since has ended. Where the process already
// has threads, it does nothing.
class EmptyComposeTable {
public:
    EmptyComposeTable();
    ~EmptyComposeTable();
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

    // Whether Xlib is pointed at the empty table now.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace engine
