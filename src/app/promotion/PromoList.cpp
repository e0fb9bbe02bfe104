// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoList.h"

#include "engine/log/LogText.h"

#include <algorithm>

namespace {

// Deeper than any list the service sends; the JSON printer recurses, the parser does not.
constexpr int kMaxPrintDepth = 64;

// A missing member and one that is not a string both give nullopt, so a wrong type in one field
// does not cost the entry its other fields.
std::optional<std::string> textMember(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Tells whether containers nest more than limit levels. With limit 1, [1] passes and [[1]] does
// not. The recursion stops at the limit, so the check itself stays shallow however deep the value
// is.
bool deeperThan(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) return false;
    if (limit == 0) return true;
    for (const auto& child : value)
        if (deeperThan(child, limit - 1)) return true;
    return false;
}

}  // namespace

const std::optional<std::string>& PromoEntry::link(const std::string& member) const {
    // The method returns a reference, so an unknown member name needs an empty value that outlives
    // the call.
    static const std::optional<std::string> kNone;
    if (member == "link_android") return link_android;
    if (member == "link_ios") return link_ios;
    return kNone;
}

// Success is a number "ret" equal to zero: 0 and 0.0 pass, while "0", false, null or a missing
// member do not.
bool isSuccessAnswer(const nlohmann::json& answer) {
    if (!answer.is_object()) return false;
    auto ret = answer.find("ret");
    if (ret == answer.end()) return false;
    if (ret->is_number_integer()) return ret->get<long long>() == 0;
    if (ret->is_number_unsigned()) return ret->get<unsigned long long>() == 0;
    if (ret->is_number_float()) return ret->get<double>() == 0.0;
    return false;
}

std::vector<PromoEntry> decodeAppList(const nlohmann::json& msg, std::vector<std::string>* problems) {
    std::vector<PromoEntry> list;
    if (!msg.is_array()) return list;
    if (msg.size() > kMaxPromoEntries && problems)
        problems->push_back("promotion list: " + std::to_string(msg.size()) + " entries, keeping the first " +
                            std::to_string(kMaxPromoEntries));
    list.reserve(std::min(msg.size(), kMaxPromoEntries));
    for (const auto& item : msg) {
        if (list.size() == kMaxPromoEntries) break;
        PromoEntry entry;
        if (item.is_object()) {
            entry.appName = textMember(item, "appName");
            entry.imgName = textMember(item, "imgName");
            entry.downFileLink = textMember(item, "downFileLink");
            entry.link_android = textMember(item, "link_android");
            entry.link_ios = textMember(item, "link_ios");
        } else if (problems) {
            problems->push_back("promotion list: entry " + std::to_string(list.size() + 1) + " is not an object");
        }
        // An item that is not an object still takes its place as an entry without fields, which
        // keeps positions in step with the received array and the entry numbers in the log right.
        list.push_back(std::move(entry));
    }
    return list;
}

std::string describeForLog(const nlohmann::json& value, std::size_t maxBytes) {
    if (deeperThan(value, kMaxPrintDepth)) return "(a value nested too deeply to show)";
    // The replace handler substitutes invalid UTF-8, on which dump would otherwise throw.
    return engine::printableText(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxBytes);
}
