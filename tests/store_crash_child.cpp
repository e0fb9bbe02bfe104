// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Stores an ever-growing counter until it is killed. It prints the value it finds on disk, then
// each value whose store has returned, one a line, so the parent knows what must have survived.
// With "behind" its stores write behind, and after every fourth it waits for the writes and prints
// "finished".
#include "engine/storage/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <unistd.h>

#include <string>

namespace {

void acknowledge(const std::string& what) {
    std::string line = what + "\n";
    // One write() per line: a kill can never leave half a number in the pipe.
    ssize_t ignored = ::write(STDOUT_FILENO, line.data(), line.size());
    (void)ignored;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return 2;
    const bool behind = argc == 3 && std::string(argv[2]) == "behind";
    engine::Trace trace;
    engine::Log log(trace);
    engine::KeyValueStore store(log, trace);
    store.open(argv[1]);
    store.setWritesBehind(behind);
    int value = store.getIntegerForKey("counter", -1);
    acknowledge(std::to_string(value));
    for (;;) {
        store.setIntegerForKey("counter", ++value);
        acknowledge(std::to_string(value));
        if (behind && value % 4 == 0) {
            store.finishWrites();
            acknowledge("finished");
        }
    }
}
