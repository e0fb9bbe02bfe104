// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/RecordingHost.h"

namespace native {

// Stores each call in order, even one set to fail, then looks up the answer by method name alone,
// so hideAds has one answer for both classes. methods reads the same list back as names.
std::optional<HostResult> RecordingHost::call(const std::string& hostClass, const std::string& method,
                                              const std::string& signature, const HostArgs& args) {
    calls.push_back({hostClass, method, signature, args});
    auto it = answers.find(method);
    if (it == answers.end()) return HostResult{};
    return it->second;
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> names;
    names.reserve(calls.size());
    for (const Call& c : calls) names.push_back(c.hostClass + "." + c.method);
    return names;
}

}  // namespace native
