// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The console log: plain, error and formatted lines, each mirrored into the trace.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {


class Trace;

class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}

    void info(const std::string& text);
    void error(const std::string& text);
    // printf-style formatted line.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Tests capture console lines here; by default they go to standard error.
    void setSink(std::function<void(const std::string& line)> sink) { sink_ = std::move(sink); }

private:
    void write(const std::string& level, const std::string& text);

    Trace& trace_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace engine
