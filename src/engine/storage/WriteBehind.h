// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// One file rewritten whole on a thread of its own, so that a frame never waits for the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class FileSystem;

class WriteBehind {
public:
    // Writes `path` atomically through `fs`, which only the writer's thread touches while a write is
    // waiting or under way. The thread starts with the first write.
    WriteBehind(FileSystem& fs, std::string path);
    // Finishes what is waiting first.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The file's next content. A content that has not started to be written yet is replaced by a
    // newer one, so the file skips to the latest and never goes back to an older one.
    void write(std::string content);
    // Returns once every content handed over so far is written or has failed. Safe from any thread.
    void wait();
    // Whether a content waits or is being written.
    bool busy() const;

    struct Outcome {
        std::vector<std::string> failures;  // why each failed write failed, in order
        // Whether the last write that finished succeeded; nullopt while a newer content is still to
        // be written, or before any write.
        std::optional<bool> lastWritten;
    };
    // What finished since the last call.
    Outcome takeOutcome();

private:
    void run();

    FileSystem& fs_;
    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> waiting_;
    std::uint64_t handed_ = 0;    // contents handed over
    std::uint64_t finished_ = 0;  // the last of them written or failed
    bool lastOk_ = true;
    bool stopping_ = false;
    std::vector<std::string> failures_;
    std::thread thread_;
};

}  // namespace engine
