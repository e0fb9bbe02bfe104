// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A program started by a test, with one of its outputs read back through a pipe.
#pragma once

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct Child {
    pid_t pid = -1;
    int output = -1;  // the pipe's read end; -1 when the program did not start
};

// Starts `args[0]` with `args`; what it writes to its descriptor `fd` (STDOUT_FILENO or
// STDERR_FILENO) comes out of `output`.
inline Child spawnPiped(std::vector<std::string> args, int fd) {
    Child child;
    int fds[2];
    if (pipe(fds) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], fd);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&child.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        child.pid = -1;
        return child;
    }
    child.output = fds[0];
    return child;
}

}  // namespace testing_support
