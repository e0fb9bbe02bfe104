// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/storage/KeyValueStore.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonLimits.h"
#include "engine/log/Log.h"
#include "engine/log/LogText.h"
#include "engine/log/Trace.h"
#include "storage/WriteBehind.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace engine {

namespace {
// Seven small keys need a few hundred bytes; anything near this is not ours.
constexpr size_t kMaxSettingsBytes = 1u << 20;
}  // namespace

KeyValueStore::KeyValueStore(Log& log, Trace& trace) : KeyValueStore(log, trace, realFileSystem()) {}

KeyValueStore::KeyValueStore(Log& log, Trace& trace, FileSystem& fs) : log_(log), trace_(trace), fs_(fs) {}

KeyValueStore::~KeyValueStore() { finishWrites(); }

void KeyValueStore::setWritesBehind(bool behind) {
    writesBehind_ = behind;
    if (!behind) {
        finishWrites();
        behind_.reset();
    } else if (!behind_ && !path_.empty() && writes_) {
        behind_ = std::make_unique<WriteBehind>(fs_, path_);
    }
}

void KeyValueStore::reportWrites() {
    if (!behind_) return;
    WriteBehind::Outcome outcome = behind_->takeOutcome();
    for (const std::string& reason : outcome.failures) log_.error("cannot save settings " + path_ + ": " + reason);
    if (outcome.lastWritten) saved_ = *outcome.lastWritten;
}

void KeyValueStore::finishWrites() {
    if (!behind_) return;
    behind_->wait();
    reportWrites();
}

void KeyValueStore::waitForWrites() {
    if (behind_) behind_->wait();
}

void KeyValueStore::open(const std::string& path) {
    // The file is read back below: what is still on its way there arrives first.
    finishWrites();
    behind_.reset();
    path_ = path;
    values_ = nlohmann::json::object();
    wrongTypeReported_.clear();
    const std::string dir = directoryOf(path);
    writes_ = lockDirectory(dir);
    if (!writes_) {
        log_.error("settings: another game is using " + dir + "; this one keeps its values in memory only");
    } else {
        removeStaleTemporaries(dir);
    }
    load();
    // The file may have been set aside or refused as it was read.
    setWritesBehind(writesBehind_);
}

bool KeyValueStore::lockDirectory(const std::string& dir) {
    lock_ = UniqueFd(fs_, fs_.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // No directory to lock: the writes that follow fail and say so themselves.
    if (!lock_) return true;
    if (fs_.flock(lock_.get(), LOCK_EX | LOCK_NB) == 0) return true;
    int err = errno;
    lock_.reset();
    if (err == EWOULDBLOCK) return false;
    // A file system without locks (some network mounts) cannot tell two games apart; write as before.
    log_.error("settings: cannot lock " + dir + ": " + std::strerror(err));
    return true;
}

void KeyValueStore::load() {
    FileRead file = readRegularFile(fs_, path_, kMaxSettingsBytes);
    if (file.missing) return;
    if (file.refused) {
        // Not read is not damaged: the file may hold the player's best score, so it stays untouched.
        if (writes_) {
            writes_ = false;
            log_.error("settings file " + path_ + " cannot be read (" + file.error +
                       "); left as it is, this game keeps its values in memory only");
        }
        return;
    }
    if (!file.bytes) {
        setAside(file.error);
        return;
    }
    std::string why;
    auto parsed = decode(*file.bytes, why);
    if (!parsed) {
        setAside(why);
        return;
    }
    values_ = std::move(*parsed);
}

std::optional<nlohmann::json> KeyValueStore::decode(std::string_view text, std::string& error) {
    auto parsed = parseLimitedJson(text, error);
    if (parsed && !parsed->is_object()) {
        error = std::string("not a JSON object but ") + parsed->type_name();
        return std::nullopt;
    }
    return parsed;
}

std::string KeyValueStore::encode(const nlohmann::json& values) {
    // Compact: the file is read by the game alone. Bytes that are not UTF-8 would make the writer
    // throw; they are stored as U+FFFD instead.
    return values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void KeyValueStore::setAside(const std::string& reason) {
    const std::string unreadable = "settings file " + path_ + " is unreadable (" + reason + ")";
    if (!writes_) {
        // Another game owns the file: it is not ours to move.
        log_.error(unreadable + "; starting empty");
        return;
    }
    // Kept, never deleted: it may be the only copy of a player's best score.
    const std::string base = path_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int counter = 1; fs_.renameNoReplace(path_, target) != 0; ++counter) {
        int err = errno;
        if (err != EEXIST || counter > 1000) {
            // Writing now would replace the only copy: this run keeps its values in memory.
            writes_ = false;
            log_.error(unreadable + " and cannot be set aside: " + std::strerror(err) +
                       "; starting empty, values kept in memory only");
            return;
        }
        target = base + "-" + std::to_string(counter);
    }
    log_.error(unreadable + "; set aside as " + target + ", starting empty");
}

void KeyValueStore::reportWrongType(const std::string& key, const nlohmann::json& value, const char* wanted) const {
    if (!wrongTypeReported_.insert(key).second) return;
    log_.error("settings: \"" + printableText(key) + "\" holds " +
               printableText(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + ", not " + wanted +
               "; read as the default until it is stored again");
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v);
    } else if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    reportWrongType(key, *it, "a 32-bit integer");
    return defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_boolean()) return it->get<bool>();
    reportWrongType(key, *it, "true or false");
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    reportWrongType(key, *it, "a text");
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { set(key, value); }

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    // A failed write behind that is known by now is written again, as one writing through would be.
    reportWrites();
    auto found = values_.find(key);
    const bool unchanged = saved_ && found != values_.end() && *found == value;
    values_[key] = value;
    wrongTypeReported_.erase(key);
    trace_.emit("store", {{"key", key}, {"value", std::move(value)}});
    if (path_.empty() || !writes_ || unchanged) return;
    if (behind_) {
        behind_->write(encode(values_));
        saved_ = true;  // until the write says otherwise
        return;
    }
    std::string reason;
    saved_ = writeFileAtomically(fs_, path_, encode(values_), &reason);
    if (!saved_) log_.error("cannot save settings " + path_ + ": " + reason);
}

}  // namespace engine
