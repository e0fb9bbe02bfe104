// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A native host for tests: records every call and answers from a table the test fills.
#pragma once

#include "NativeHost.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace native {

class RecordingHost : public NativeHost {
public:
    struct Call {
        std::string hostClass;
        std::string method;
        std::string signature;
        HostArgs args;
    };

    std::optional<HostResult> call(const std::string& hostClass, const std::string& method,
                                   const std::string& signature, const HostArgs& args) override;

    // "Class.method" for each recorded call, in order.
    std::vector<std::string> methods() const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    // Answer by method name; a method not listed answers monostate, nullopt makes the call fail.
    std::map<std::string, std::optional<HostResult>> answers;
};

}  // namespace native
