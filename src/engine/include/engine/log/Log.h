// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The console log: plain, error and formatted lines, each mirrored into the trace.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {


class Trace;

// How much reaches the console: errors only, the usual lines, or those and the details behind them.
enum class LogLevel { Quiet, Normal, Verbose };

class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}

    void info(const std::string& text);
    // Something the player or packager should fix that the game has worked around; shown unless quiet.
    void warning(const std::string& text);
    void error(const std::string& text);
    // printf-style formatted line.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A line of the game's own record that only someone looking into a run needs (each request and
    // retry, each host call): traced as info whatever the level, on the console only when verbose.
    void detail(const std::string& text);
    void detailf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A detail for whoever is looking into a run; written only at the verbose level.
    void debug(const std::string& text);

    // The console's level. The trace keeps every info and error line whatever it is, so a quiet run
    // traces the same as a normal one.
    void setLevel(LogLevel level) { level_ = level; }
    LogLevel level() const { return level_; }

    // Tests capture the lines here instead of the console, every line that is traced whatever the
    // console's level; by default they go to standard error.
    void setSink(std::function<void(const std::string& line)> sink) { sink_ = std::move(sink); }

private:
    void write(const std::string& level, const std::string& text, bool toConsole);
    static std::string format(const char* format, va_list args);

    Trace& trace_;
    LogLevel level_ = LogLevel::Normal;
    std::function<void(const std::string&)> sink_;
};

}  // namespace engine
