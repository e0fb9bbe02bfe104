// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The top-level error report: every error that escapes a callback is printed, and the game goes on.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

class Log;

// An error raised for a broken precondition; it keeps the call trace of the place that raised it.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message);
    const std::string& callTrace() const { return trace_; }

private:
    std::string trace_;
};

// The block the console receives: a rule of 40 hyphens, the error line and an empty line, the trace, a rule.
std::string formatErrorReport(const std::string& message, const std::string& callTrace);

// Runs `fn`; an error escaping it is reported to `log` and swallowed, so the next event runs as usual.
void runGuarded(Log& log, const std::function<void()>& fn);

// The current call stack, one frame a line, innermost first.
std::string captureCallTrace(int skipFrames = 1);

}  // namespace engine
