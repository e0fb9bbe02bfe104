// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's key-value store: integers, booleans and texts by key, written through to one JSON file.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class Log;
class Trace;

class KeyValueStore {
public:
    KeyValueStore(Log& log, Trace& trace);

    // Removes stale temporaries beside the file, then loads it. A missing file is an empty store; a
    // file that is not a JSON object is logged, set aside as "<path>.bad-<unix time>" and read as
    // empty. Without open() the store lives in memory only.
    void open(const std::string& path);

    // Each read returns the default when the key is absent or holds another type.
    int getIntegerForKey(const std::string& key, int defaultValue) const;
    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) const;

    // Each store is traced and written through at once. A failed write is logged; the value
    // still counts in memory and goes to disk with the next store that succeeds.
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

private:
    void set(const std::string& key, nlohmann::json value);
    void setAside(const std::string& reason);

    Log& log_;
    Trace& trace_;
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
