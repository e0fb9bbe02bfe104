// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The native host on iOS: class methods of the host classes, called through the Objective-C runtime.
#pragma once

#include "NativeHost.h"

namespace engine {
class Log;
}

namespace native {

class ObjcHost : public NativeHost {
public:
    // `writableDirectory` is the engine's, where the game leaves share.jpg; the host classes read
    // it through BorinWritableDirectory() (native/WritableDirectory.h).
    ObjcHost(engine::Log& log, const std::string& writableDirectory);

    // Calls +[hostClass method] when `args` is empty and +[hostClass method:] with an NSDictionary of
    // the named values otherwise; the method's own type encoding must agree, and its NSString answer
    // comes back as a text. A missing class or method, another type or an exception is one error line
    // and a failed call. `signature` must be "": iOS methods have none.
    std::optional<HostResult> call(const std::string& hostClass, const std::string& method,
                                   const std::string& signature, const HostArgs& args) override;

private:
    engine::Log& log_;
};

}  // namespace native
