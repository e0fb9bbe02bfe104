// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/ErrorReport.h"

#include "engine/log/Log.h"


namespace engine {

// Turns whatever a callback throws into one framed log entry instead of letting it travel on; a
// GameError also brings the call trace captured at its construction.
GameError::GameError(const std::string& message) : std::runtime_error(message), trace_(captureCallTrace(2)) {}

std::string formatErrorReport(const std::string& message, const std::string& callTrace) {
    const std::string rule(40, '-');
    std::string block = rule + "\n";
    block += "ERROR: " + message + "\n\n";
    block += callTrace.empty() ? "\t(no call trace)\n" : callTrace;
    // A trace may lack its last newline, and the closing rule needs its own line.
    if (block.back() != '\n') block += '\n';
    block += rule;
    return block;
}

void runGuarded(Log& log, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const GameError& e) {
        // Caught ahead of std::exception, its base, which would drop the trace.
        log.error(formatErrorReport(e.what(), e.callTrace()));
    } catch (const std::exception& e) {
        log.error(formatErrorReport(e.what(), ""));
    } catch (...) {
        log.error(formatErrorReport("unknown error", ""));
    }
}

}  // namespace engine
