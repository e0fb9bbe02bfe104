// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The JSON Lines event trace of a run: one object a line, stamped with game time.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // "-" writes to standard output; an empty path turns the trace off.
    // Returns false when the file cannot be opened.
    bool open(const std::string& path);
    bool enabled() const { return out_ != nullptr; }

    void setTime(double seconds) { time_ = seconds; }
    double time() const { return time_; }

    // Writes {"t":…,"ev":event, …fields}; fields must be a JSON object.
    void emit(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

private:
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    double time_ = 0;
};

}  // namespace engine
