// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Android's AppActivity host class: which sibling games are installed.
#pragma once

#include "NativeHost.h"

#include <optional>
#include <string>

namespace native {

class AppActivity {
public:
    explicit AppActivity(NativeHost& host) : host_(host) {}

    // nullopt when the call failed or the host answered something other than a boolean.
    std::optional<bool> isAppInstalledMARLO();
    std::optional<bool> isAppInstalledRUBIN();
    std::optional<bool> isAppInstalledVELTA();
    std::optional<bool> isAppInstalledPENDA();
    std::optional<bool> isAppInstalledDACOR();

private:
    std::optional<bool> ask(const std::string& method);

    NativeHost& host_;
};

}  // namespace native
