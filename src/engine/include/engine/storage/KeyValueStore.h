// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's key-value store: integers, booleans and texts by key, each store written whole to one JSON file.
#pragma once

#include "engine/storage/UniqueFd.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;
class Trace;
class WriteBehind;

class KeyValueStore {
public:
    // Every file-system call goes through `fs`; without one, the operating system's.
    KeyValueStore(Log& log, Trace& trace);
    KeyValueStore(Log& log, Trace& trace, FileSystem& fs);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Waits for the writes still under way (their failures logged), removes stale temporaries
    // beside the file, takes the directory's lock, then loads the file.
    // A missing file is an empty store. A file that cannot be read or is not a plain JSON object (not
    // a regular file, over 1 MiB, nested too deeply, unreadable) is logged, set aside as
    // "<path>.bad-<unix time>" and read as empty; one that cannot even be set aside is left alone
    // and the run's values stay in memory. So does every value while another store (another game)
    // holds the directory's lock: it reads the file but never writes it. Without open() the store
    // lives in memory only.
    void open(const std::string& path);

    // Each read returns the default when the key is absent or holds another type; a value of
    // another type is logged the first time it is read.
    int getIntegerForKey(const std::string& key, int defaultValue) const;
    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) const;

    // Each store is traced and written through at once, but for a value the file already holds
    // (a write costs a frame's worth of time). A failed write is logged; the value still counts in
    // memory and goes to disk with the next store that succeeds, the same value stored again among them.
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // With `behind`, a store hands the whole file to a thread of its own and returns, so a frame
    // never waits for the disk: the file is still rewritten whole, in the order of the stores, and
    // a store waiting behind one under way is skipped over by the next, which holds it too. A kill
    // before a write ends leaves the file as the last finished write left it. Without, stores write
    // through again (what waits is finished first).
    void setWritesBehind(bool behind);
    // Logs the writes behind that failed since the last call, as a store writing through would
    // (the next store writes everything again). Every frame, on the game's thread.
    void reportWrites();
    // Returns once every value stored so far is on disk or its write has failed, and reports them.
    // The store's going away does the same.
    void finishWrites();
    // Only waits, reporting nothing: for the system's warning, on whichever thread it comes, that
    // the game is about to be suspended.
    void waitForWrites();

    // A settings file's text as the store reads it: a JSON object nested no deeper than the JSON
    // limit; nullopt and `error` otherwise.
    static std::optional<nlohmann::json> decode(std::string_view text, std::string& error);
    // Values as the store writes them: compact JSON, with bytes that are not UTF-8 as U+FFFD.
    static std::string encode(const nlohmann::json& values);

private:
    void set(const std::string& key, nlohmann::json value);
    bool lockDirectory(const std::string& dir);
    void load();
    void setAside(const std::string& reason);
    // Logs, once per key, a stored value that a read of `wanted` cannot use.
    void reportWrongType(const std::string& key, const nlohmann::json& value, const char* wanted) const;

    Log& log_;
    Trace& trace_;
    FileSystem& fs_;
    std::string path_;
    bool writes_ = false;  // false: memory only
    // The file holds every value (or will, once the write behind under way is done): one stored
    // again unchanged needs no write.
    bool saved_ = true;
    bool writesBehind_ = false;
    std::unique_ptr<WriteBehind> behind_;  // the writer's thread, once there is a file to write
    UniqueFd lock_;        // the data directory, held open with its lock
    nlohmann::json values_ = nlohmann::json::object();
    mutable std::set<std::string> wrongTypeReported_;
};

}  // namespace engine
