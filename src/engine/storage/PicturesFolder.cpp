// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/PicturesFolder.h"

#include "engine/log/Log.h"
#include "engine/storage/UserFolders.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

// Finds the user's pictures folder and copies a picture into a folder under a dated name. The
// folder comes from xdg-user-dir, run as a child process with HOME filled in, then from the home
// folder, and is empty when neither exists; copyPictureInto refuses an empty folder, so one result
// can be passed to the other. Copying tries numbered names until one is free. Failures are logged
// and returned as empty results.
extern char** environ;

namespace fs = std::filesystem;

namespace engine {

namespace {

// The first line a program prints, run without a shell in the environment `env`; none when it cannot
// run or fails.
std::optional<std::string> firstLineOf(const char* program, const char* argument, char** env) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These run in the child in this order: the pipe must become standard output before its
    // original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno; the program is searched for in
    // PATH.
    int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    // The read below sees the end only when no write end is left open; keeping this one would make
    // it wait forever.
    close(out[1]);
    std::string text;
    if (!failed) {
        char buf[512];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            // Tested before appending, so at most 8192 + 512 = 8704 bytes are collected from a
            // program that keeps printing.
            if (n < 0 || text.size() > 8192) break;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    if (failed) return std::nullopt;
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie; a signal only interrupts the
    // wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // Without a newline find gives npos and the whole text is returned. Empty output gives an
    // empty string, which isFolder later rejects.
    return text.substr(0, text.find('\n'));
}

bool isFolder(const std::string& path) {
    // With an error code is_directory does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string datedName(const std::string& stem, const LocalDateTime& t, int attempt, const std::string& extension) {
    char stamp[32];
    // For stem "shot", 7 March 2026, 09:05:02, attempt 2 and ".png" the name is
    // "shot-2026-03-07-090502-2.png". A first attempt carries no number.
    std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.min, t.sec);
    std::string name = stem + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + extension;
}

// This environment with HOME set to `home`: xdg-user-dir reads its file under $HOME and answers $HOME
// for a folder it does not know, so without one it would answer an empty line.
std::vector<std::string> environmentWithHome(const std::string& home) {
    std::vector<std::string> env;
    // The old HOME is left out, since with two entries it would be unclear which one the program
    // reads.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    env.push_back("HOME=" + home);
    return env;
}

}  // namespace

std::string picturesFolder(Log& log) {
    const std::string home = homeFolder();
    std::vector<std::string> env = environmentWithHome(home);
    std::vector<char*> envp;
    // Points into the strings of env, which must stay unchanged until the program has been
    // started. The null marks the end of the list.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::optional<std::string> named = firstLineOf("xdg-user-dir", "PICTURES", envp.data());
    // The answer is only a configured name, so the folder itself may not exist.
    if (named && isFolder(*named)) return *named;
    if (isFolder(home)) {
        log.debug(named ? "the pictures folder " + *named + " does not exist; using the home folder"
                        : "no xdg-user-dir answer for the pictures folder; using the home folder");
        return home;
    }
    log.error("no pictures folder and no home folder to put pictures in");
    return "";
}

std::optional<std::string> copyPictureInto(Log& log, const std::string& source, const std::string& folder,
                                           const std::string& stem, const LocalDateTime& when) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        log.error("no picture to copy: " + source + " does not exist");
        return std::nullopt;
    }
    if (!isFolder(folder)) {
        log.error("cannot copy the picture: " + (folder.empty() ? std::string("no folder") : folder + " is no folder"));
        return std::nullopt;
    }
    const std::string extension = fs::path(source).extension().string();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path target = fs::path(folder) / datedName(stem, when, attempt, extension);
        // A name already taken, by an earlier share or by anything else, is never written over.
        if (fs::copy_file(source, target, fs::copy_options::skip_existing, ec)) return target.string();
        if (ec) {
            log.error("cannot copy the picture to " + target.string() + ": " + ec.message());
            return std::nullopt;
        }
    }
    log.error("cannot copy the picture into " + folder + ": every dated name is taken");
    return std::nullopt;
}

}  // namespace engine
