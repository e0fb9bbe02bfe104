// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/AppActivity.h"

namespace native {

// Turns each installed-game question into a host call with no arguments and a boolean signature,
// then unwraps the reply. A failed call and a reply of another type both come back as nullopt, so
// a caller can tell "not installed" from "unknown".
std::optional<bool> AppActivity::ask(const std::string& method) {
    std::optional<HostResult> result = host_.call("AppActivity", method, "()Z", HostArgs::array());
    if (!result) return std::nullopt;
    if (const bool* value = std::get_if<bool>(&*result)) return *value;
    return std::nullopt;
}

std::optional<bool> AppActivity::isAppInstalledMARLO() { return ask("isAppInstalledMARLO"); }
std::optional<bool> AppActivity::isAppInstalledRUBIN() { return ask("isAppInstalledRUBIN"); }
std::optional<bool> AppActivity::isAppInstalledVELTA() { return ask("isAppInstalledVELTA"); }
std::optional<bool> AppActivity::isAppInstalledPENDA() { return ask("isAppInstalledPENDA"); }
std::optional<bool> AppActivity::isAppInstalledDACOR() { return ask("isAppInstalledDACOR"); }

}  // namespace native
