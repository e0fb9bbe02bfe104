// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/log/Trace.h"

#include <cmath>

namespace engine {

Trace::~Trace() {
    if (ownsFile_ && out_) std::fclose(out_);
}

bool Trace::open(const std::string& path) {
    if (path.empty()) return true;
    if (path == "-") {
        out_ = stdout;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void Trace::emit(const std::string& event, const nlohmann::json& fields) {
    if (!out_) return;
    nlohmann::json line = nlohmann::json::object();
    // Game time is a multiple of the frame step; round away the float noise of summing steps.
    line["t"] = std::round(time_ * 1e6) / 1e6;
    line["ev"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace engine
