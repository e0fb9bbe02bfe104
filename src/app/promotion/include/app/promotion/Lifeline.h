// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Lets the callbacks an object hands out (HTTP events, actions, timers) tell whether it is still there.
#pragma once

#include <memory>
#include <utility>

// Held by the object; each guarded callback keeps a weak look at it and does nothing once the
// object has gone. Callbacks run on the main thread only, never while their object is destroyed.
class Lifeline {
public:
    Lifeline() = default;
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    // `fn`, called with whatever the callback is given, while the owner of this lifeline lives.
    template <class Fn>
    auto guard(Fn fn) const {
        return [alive = std::weak_ptr<const char>(token_), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};
