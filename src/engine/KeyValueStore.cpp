// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/KeyValueStore.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Trace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to, int& err) {
    // The kernel checks and renames in one step, failing with EEXIST when the target is there.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    // Only these two errors mean the flag is unsupported; any other, EEXIST included, is the real
    // answer and goes to the caller.
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot refuse to replace by itself: look first.
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link also counts as an existing name.
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

}  // namespace

KeyValueStore::KeyValueStore(Log& log, Trace& trace) : log_(log), trace_(trace) {}

// Starts from an empty object, so the getters fall back to their defaults whichever step below
// fails.
void KeyValueStore::open(const std::string& path) {
    path_ = path;
    values_ = nlohmann::json::object();
    removeStaleTemporaries(directoryOf(path));

    FileRead read = readWholeFile(path);
    if (!read.bytes) {
        // A file that does not exist is an ordinary first run and is not reported.
        if (read.opened || read.error != ENOENT)
            log_.error("cannot read settings " + path + ": " + std::strerror(read.error));
        return;
    }
    const std::string& text = *read.bytes;

    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The bad file has to leave path_ now, because the next set() writes a new file there.
        setAside(e.what());
        return;
    }
    // Text such as "[]" or "3" parses without an exception but has no keys to look up.
    if (!parsed.is_object()) {
        setAside(std::string("not a JSON object but ") + parsed.type_name());
        return;
    }
    values_ = std::move(parsed);
}

void KeyValueStore::setAside(const std::string& reason) {
    // Kept, never deleted: it may be the only copy of a player's best score.
    const std::string base = path_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    int err = 0;
    // Tries the base name, then base-1, base-2 and so on. Only a name already taken leads to
    // another try; any other error, or running past base-1000, ends the loop with the file left in
    // place.
    for (int counter = 1; !renameNoReplace(path_, target, err); ++counter) {
        if (err != EEXIST || counter > 1000) {
            log_.error("settings file " + path_ + " is unreadable (" + reason + ") and cannot be set aside: " +
                       std::strerror(err) + "; starting empty");
            return;
        }
        target = base + "-" + std::to_string(counter);
    }
    log_.error("settings file " + path_ + " is unreadable (" + reason + "); set aside as " + target +
               ", starting empty");
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Tested first because is_number_integer() is also true for unsigned values. A parsed
    // 3000000000 is unsigned and exceeds INT_MAX, so the default is returned instead of a wrapped
    // number; a parsed -7 takes the signed branch.
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(v) : defaultValue;
    }
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
    }
    return defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    // Types are not converted: a stored 1 or "true" gives the default.
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { set(key, value); }

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    // Copied here because the trace call below moves value away; in the other order an emptied
    // value would be stored.
    values_[key] = value;
    trace_.emit("store", {{"key", key}, {"value", std::move(value)}});
    // Without a path the value lives in memory only.
    if (path_.empty()) return;
    // Bytes that are not UTF-8 would make the writer throw; they are stored as U+FFFD instead.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string reason;
    // Each set writes the whole object. After a failure the value stays in memory, so the next
    // successful save includes it.
    if (!writeFileAtomically(path_, text, &reason)) {
        log_.error("cannot save settings " + path_ + ": " + reason);
    }
}

}  // namespace engine
