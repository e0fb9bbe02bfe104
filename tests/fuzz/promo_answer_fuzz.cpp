// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion service's answer as the game reads it: any body gives a success or not, a list of
// entries one per element of "msg", and a log line of bounded length; never a crash.
#include "FuzzTarget.h"

#include "app/promotion/PromoList.h"

#include "engine/storage/JsonLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    std::optional<nlohmann::json> parsed = engine::parseLimitedJson(fuzzing::textOf(data, size), why);
    if (!parsed) return 0;
    const nlohmann::json& answer = *parsed;
    constexpr std::size_t kShown = 300;
    fuzzing::require(describeForLog(answer, kShown).size() <= kShown + 32);
    if (!isSuccessAnswer(answer)) return 0;
    auto msg = answer.find("msg");
    if (msg == answer.end()) return 0;
    std::vector<std::string> problems;
    std::vector<PromoEntry> list = decodeAppList(*msg, &problems);
    fuzzing::require(list.size() == (msg->is_array() ? msg->size() : 0));
    fuzzing::require(problems.size() <= list.size());
    return 0;
}
