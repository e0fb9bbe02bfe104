// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Where a font name's face lies: fontconfig's answer on the desktop, the build's own faces in a
// browser and on the phones (chosen by the build: BORIN_FONT_FINDER). Fonts keeps what it found and
// draws with SDL_ttf.
#pragma once

#include "engine/text/Fonts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

class FontFinder {
public:
    // Null, with an error line, when no font can be found at all. `folder` holds the faces a build
    // brings along, listed in its faces.txt; fontconfig's finder looks at the system's instead.
    static std::unique_ptr<FontFinder> create(Log& log, const std::string& folder);
    // What reads the configuration create needs, on any thread and ahead of it (fontconfig's dozens
    // of files); empty when there is nothing to read. It logs nothing: create still reports a failure.
    static std::function<void()> configurationReader();
    virtual ~FontFinder() = default;

    // The face a font name stands for, as the phones name fonts ("Arial-BoldMT", "Arial").
    virtual std::optional<FontFile> primary(const std::string& fontName) = 0;
    // The face closest to `fontName` that has a glyph for every code point; failing that, the one
    // that has the most.
    virtual std::optional<FontFile> covering(const std::string& fontName, const std::vector<uint32_t>& codepoints) = 0;
};

}  // namespace engine
