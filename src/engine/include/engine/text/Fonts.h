// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Fonts by name, found through fontconfig (the build's own faces in a browser and on a phone) and drawn with SDL_ttf.
#pragma once

#include "engine/render/Texture.h"

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class FontFinder;
class Log;

// One face in a font file.
struct FontFile {
    std::string file;
    int index = 0;          // face within a collection (.ttc)
    bool embolden = false;  // no bold face: drawn bold by SDL_ttf
};

class Fonts {
public:
    // `folder`: where a build that brings its own faces keeps them (fonts/ beside res/).
    explicit Fonts(Log& log, std::string folder = "");
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // `text` in white on transparent (RGBA32, alpha from antialiasing), for the label to tint.
    // `fontName` is a name as the phones know it ("Arial-BoldMT", "Arial") or a fontconfig name;
    // when that face lacks a glyph of the text, a face that has them all draws it instead.
    // Empty text gives a 1x1 transparent picture; nullptr (and an error line) only when fonts are broken.
    SurfacePtr render(const std::string& fontName, double pixelSize, const std::string& utf8Text);

    // The font file that would draw `text` in `fontName`; "" when there is none.
    std::string facePathFor(const std::string& fontName, const std::string& text);

    // Lets the font finder read its configuration on a thread of its own, ahead of the first text,
    // which waits for it. Nothing where there is no thread to be had or nothing to read.
    void prepareInBackground();
    // Waits until that reading is done and its thread has ended.
    void finishPreparing();

private:
    using Face = FontFile;
    // The fonts opened so far; SDL_ttf's types stay in Fonts.cpp.
    struct OpenFaces;

    const Face* faceFor(const std::string& fontName, const std::string& text, int pixelSize);
    const Face* primary(const std::string& fontName);
    const Face* covering(const std::string& fontName, const std::vector<uint32_t>& codepoints);
    void errorOnce(const std::string& line);
    // Starts SDL_ttf and fontconfig on first use; false when they cannot start.
    bool start();

    Log& log_;
    std::string folder_;
    bool started_ = false;
    bool ready_ = false;
    std::unique_ptr<FontFinder> finder_;
    std::future<void> preparing_;  // the finder's configuration being read ahead
    std::map<std::string, Face> primaries_;   // font name -> face ("" file: none found)
    std::map<std::string, Face> coverings_;   // font name and code points -> face
    std::unique_ptr<OpenFaces> open_;
    std::set<std::string> reported_;
};

}  // namespace engine
