// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Reading the promotion service's answers without trusting them: the success test and the list's entries.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// One entry of the promoted-games list. A member the service left out, or sent as anything but a
// text, is absent; an entry that is not an object has every member absent, and keeps its place so
// the rotation counts the list as the service sent it.
struct PromoEntry {
    std::optional<std::string> appName;
    std::optional<std::string> imgName;
    std::optional<std::string> downFileLink;
    std::optional<std::string> link_android;
    std::optional<std::string> link_ios;

    // "link_android" or "link_ios"; absent for any other name.
    const std::optional<std::string>& link(const std::string& member) const;
};

// True only for an answer whose "ret" is the number 0; a text "0", a failure record or anything
// that is not an object is not a success.
bool isSuccessAnswer(const nlohmann::json& answer);

// The most entries a list keeps: the rest of a longer one is dropped.
constexpr std::size_t kMaxPromoEntries = 256;

// The entries of a successful answer's "msg", at most kMaxPromoEntries of them. Anything but an
// array (an object, a text, nothing) is an empty list. `problems`, when given, gets one line for
// each entry that is not an object, and one when the list is cut.
std::vector<PromoEntry> decodeAppList(const nlohmann::json& msg, std::vector<std::string>* problems = nullptr);

// A value from the service as one log line: JSON text, cut after `maxBytes`, control characters
// escaped, and never deeper than the printer can go safely.
std::string describeForLog(const nlohmann::json& value, std::size_t maxBytes);
