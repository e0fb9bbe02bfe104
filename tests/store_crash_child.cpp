// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stores an ever-growing counter until it is killed. It prints the value it finds on disk, then
// each value whose store has returned, one a line, so the parent knows what must have survived.
#include "engine/storage/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <unistd.h>

#include <string>

namespace {

void acknowledge(int value) {
    std::string line = std::to_string(value) + "\n";
    // One write() per line: a kill can never leave half a number in the pipe.
    ssize_t ignored = ::write(STDOUT_FILENO, line.data(), line.size());
    (void)ignored;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    engine::Trace trace;
    engine::Log log(trace);
    engine::KeyValueStore store(log, trace);
    store.open(argv[1]);
    int value = store.getIntegerForKey("counter", -1);
    acknowledge(value);
    for (;;) {
        store.setIntegerForKey("counter", ++value);
        acknowledge(value);
    }
}
