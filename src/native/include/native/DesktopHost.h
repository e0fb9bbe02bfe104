// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The native host as the desktop simulates it: logs and traces every call, answers from settings.
#pragma once

#include "NativeHost.h"

#include <set>
#include <string>

namespace engine {
class Log;
class Trace;
}  // namespace engine

namespace native {

class DesktopHost : public NativeHost {
public:
    // `installed`: sibling games the simulated phone has, by upper-case name ("MARLO", "RUBIN").
    DesktopHost(engine::Log& log, engine::Trace& trace, std::set<std::string> installed,
                std::string packageName);

    // Fails, with an error line, for a method the real hosts lack or a call whose signature or
    // arguments they would not accept, so such slips show on the desktop before they reach a phone.
    std::optional<HostResult> call(const std::string& hostClass, const std::string& method,
                                   const std::string& signature, const HostArgs& args) override;

private:
    HostResult answer(const std::string& method) const;

    engine::Log& log_;
    engine::Trace& trace_;
    std::set<std::string> installed_;
    std::string packageName_;
};

}  // namespace native
