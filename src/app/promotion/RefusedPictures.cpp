// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/RefusedPictures.h"

#include "engine/run/Engine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonLimits.h"
#include "engine/log/LogText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace {

// Far more than kMaxRemembered entries of the longest address take.
constexpr std::size_t kMaxFileBytes = 128 * 1024;

}  // namespace

// Keeps an in-memory list of refusals mirrored to one JSON file. Construction loads the file,
// lookups search only the memory, and each accepted refusal rewrites the whole file from the list.
// Entries are judged against the device's local day whenever they are looked at, so the
// constructor needs an engine whose device, files and log already work.
RefusedPictures::RefusedPictures(engine::Engine& engine) : engine_(engine) { load(); }

// The clock is read on each call, so an entry stops counting once the local date changes, even in
// a process that keeps running. Comparing the year too keeps day 40 of one year from matching day
// 40 of the next.
bool RefusedPictures::isToday(const Refusal& refusal) const {
    engine::LocalDateTime now = engine_.device().localTime();
    return refusal.year == now.year && refusal.yday == now.yday;
}

bool RefusedPictures::refusedToday(const std::string& address) const {
    return std::any_of(refused_.begin(), refused_.end(),
                       [&](const Refusal& r) { return r.address == address && isToday(r); });
}

void RefusedPictures::remember(const std::string& address, std::size_t bytes) {
    // An address of exactly 2048 bytes is still kept; one of 2049 is logged and leaves both list
    // and file as they were.
    if (address.size() > kMaxAddressBytes) {
        engine_.log().error("promotion: a refused picture's address is too long to remember: " +
                            engine::printableText(address));
        return;
    }
    engine::LocalDateTime now = engine_.device().localTime();
    // Dropping an earlier entry for the same address before appending leaves one per address and
    // moves it to the newest end. Past days go here too, so they use up none of the bound.
    refused_.erase(std::remove_if(refused_.begin(), refused_.end(),
                                  [&](const Refusal& r) { return r.address == address || !isToday(r); }),
                   refused_.end());
    refused_.push_back({address, bytes, now.year, now.yday});
    // With 33 entries this erases the first one, the oldest, and leaves 32.
    if (refused_.size() > kMaxRemembered) refused_.erase(refused_.begin(), refused_.end() - kMaxRemembered);

    nlohmann::json list = nlohmann::json::array();
    for (const Refusal& r : refused_)
        list.push_back({{"address", r.address}, {"bytes", r.bytes}, {"year", r.year}, {"yday", r.yday}});
    // The replace handler matters because dump() by default throws on text that is not valid
    // UTF-8, and an address may hold such bytes.
    engine_.files().writeWritableFile(kFileName, nlohmann::json{{"refused", list}}.dump(
                                                     -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RefusedPictures::load() {
    engine::FileUtils& files = engine_.files();
    const std::string path = files.writablePath() + kFileName;
    // A file that does not exist yet is the normal first state, so it returns without the damage
    // message below.
    if (files.writablePath().empty() || !files.isFileExist(path)) return;
    std::optional<std::string> text = files.readFile(path, kMaxFileBytes);
    std::string why = text ? "" : "it cannot be read";
    std::optional<nlohmann::json> stored = text ? engine::parseLimitedJson(*text, why) : std::nullopt;
    const nlohmann::json* list = nullptr;
    if (stored) {
        auto it = stored->is_object() ? stored->find("refused") : stored->end();
        if (it != stored->end() && it->is_array()) list = &*it;
        else why = "no list of refusals";
    }
    std::vector<Refusal> read;
    for (std::size_t i = 0; list && why.empty() && i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        auto member = [&](const char* name) { return e.is_object() && e.contains(name) ? e[name] : nlohmann::json(); };
        // A missing member reads as null and fails these tests, as does an entry that is not an
        // object. A negative length fails as well, since it is not unsigned.
        if (!member("address").is_string() || !member("bytes").is_number_unsigned() ||
            !member("year").is_number_integer() || !member("yday").is_number_integer()) {
            why = "entry " + std::to_string(i + 1) + " is not an address, a length and a day";
            break;
        }
        read.push_back({member("address").get<std::string>(), member("bytes").get<std::size_t>(),
                        member("year").get<int>(), member("yday").get<int>()});
    }
    // One bad entry discards the whole file: refused_ is assigned only at the very end, so it
    // stays empty here.
    if (!why.empty()) {
        engine_.log().error("promotion: " + path + " is damaged (" + why + "); it is ignored");
        return;
    }
    // Only today's are kept, and never more than the bound, whatever the file held.
    read.erase(std::remove_if(read.begin(), read.end(), [&](const Refusal& r) { return !isToday(r); }), read.end());
    if (read.size() > kMaxRemembered) read.erase(read.begin(), read.end() - kMaxRemembered);
    refused_ = std::move(read);
}
