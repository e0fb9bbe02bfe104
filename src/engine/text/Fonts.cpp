// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/text/Fonts.h"

#include "text/FontFinder.h"
#include "engine/log/Log.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// The code points that need a glyph: control characters draw nothing in any face.
std::vector<uint32_t> codepointsOf(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        // A broken byte: SDL_ttf draws its replacement, nothing to look for.
        std::optional<char32_t> c = nextCodePoint(text, i);
        if (c && *c >= 0x20 && *c != 0x7f) out.push_back(*c);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool provides(TTF_Font* font, const std::vector<uint32_t>& codepoints) {
    for (uint32_t c : codepoints) {
        if (!TTF_GlyphIsProvided32(font, c)) return false;
    }
    return true;
}

SurfacePtr transparentPixel() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

}  // namespace

struct Fonts::OpenFaces {
    // Opens each face at each size once; a failure is reported to `fonts` once and stays null.
    TTF_Font* open(Fonts& fonts, const Face& face, int pixelSize);

    std::map<std::tuple<std::string, int, int>, FontPtr> byKey;  // (file, index, size)
};

Fonts::Fonts(Log& log, std::string folder)
    : log_(log), folder_(std::move(folder)), open_(std::make_unique<OpenFaces>()) {}

void Fonts::prepareInBackground() {
    if (started_ || preparing_.valid()) return;
    // The bundled faces of a page or a phone have nothing to read ahead: no thread for them.
    std::function<void()> read = FontFinder::configurationReader();
    if (!read) return;
    try {
        preparing_ = std::async(std::launch::async, std::move(read));
    } catch (const std::system_error&) {
        // No thread to be had: the first text reads it.
    }
}

void Fonts::finishPreparing() {
    // Waiting on std::async's result joins its thread.
    if (preparing_.valid()) preparing_.wait();
}

bool Fonts::start() {
    // At the first text, not at start-up: fontconfig reads dozens of files before it answers.
    if (started_) return ready_;
    started_ = true;
    if (preparing_.valid()) preparing_.get();
    if (TTF_Init() != 0) {
        log_.error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    finder_ = FontFinder::create(log_, folder_);
    if (!finder_) {
        TTF_Quit();
        return false;
    }
    ready_ = true;
    return true;
}

Fonts::~Fonts() {
    open_.reset();
    finder_.reset();
    if (ready_) TTF_Quit();
}

void Fonts::errorOnce(const std::string& line) {
    if (reported_.insert(line).second) log_.error(line);
}

const Fonts::Face* Fonts::primary(const std::string& fontName) {
    auto found = primaries_.find(fontName);
    if (found == primaries_.end()) {
        Face face = finder_->primary(fontName).value_or(Face{});
        if (face.file.empty()) errorOnce("cannot find a font for " + fontName);
        found = primaries_.emplace(fontName, face).first;
    }
    return found->second.file.empty() ? nullptr : &found->second;
}

const Fonts::Face* Fonts::covering(const std::string& fontName, const std::vector<uint32_t>& codepoints) {
    std::string key = fontName;
    for (uint32_t c : codepoints) key += "," + std::to_string(c);
    auto found = coverings_.find(key);
    if (found == coverings_.end()) {
        Face face = finder_->covering(fontName, codepoints).value_or(Face{});
        found = coverings_.emplace(key, face).first;
    }
    return found->second.file.empty() ? nullptr : &found->second;
}

TTF_Font* Fonts::OpenFaces::open(Fonts& fonts, const Face& face, int pixelSize) {
    auto key = std::make_tuple(face.file, face.index, pixelSize);
    auto found = byKey.find(key);
    if (found == byKey.end()) {
        // At SDL_ttf's 72 dpi a point is a pixel, so this is the em size in pixels.
        FontPtr font(TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index));
        if (!font) fonts.errorOnce("cannot open font " + face.file + ": " + TTF_GetError());
        else if (face.embolden) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        found = byKey.emplace(key, std::move(font)).first;
    }
    return found->second.get();
}

const Fonts::Face* Fonts::faceFor(const std::string& fontName, const std::string& text, int pixelSize) {
    const Face* face = primary(fontName);
    if (!face) return nullptr;
    TTF_Font* font = open_->open(*this, *face, pixelSize);
    std::vector<uint32_t> codepoints = codepointsOf(text);
    if (font && provides(font, codepoints)) return face;
    const Face* other = covering(fontName, codepoints);
    return other ? other : face;
}

std::string Fonts::facePathFor(const std::string& fontName, const std::string& text) {
    if (!start()) return {};
    const Face* face = faceFor(fontName, text, 32);
    return face ? face->file : std::string();
}

SurfacePtr Fonts::render(const std::string& fontName, double pixelSize, const std::string& utf8Text) {
    if (!start()) {
        errorOnce("cannot draw text: the font renderer did not start");
        return nullptr;
    }
    if (utf8Text.empty()) return transparentPixel();
    int size = static_cast<int>(std::lround(std::clamp(pixelSize, 1.0, 2000.0)));
    const Face* face = faceFor(fontName, utf8Text, size);
    TTF_Font* font = face ? open_->open(*this, *face, size) : nullptr;
    if (!font) return nullptr;

    const SDL_Color white{255, 255, 255, 255};
    // Wrapping at width 0 breaks lines at '\n' only.
    SurfacePtr drawn(utf8Text.find('\n') != std::string::npos
                         ? TTF_RenderUTF8_Blended_Wrapped(font, utf8Text.c_str(), white, 0)
                         : TTF_RenderUTF8_Blended(font, utf8Text.c_str(), white));
    if (!drawn) {
        // Text of nothing but zero-width characters has nothing to draw, which SDL_ttf calls an error.
        return transparentPixel();
    }
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!pixels) errorOnce(std::string("cannot draw text: ") + SDL_GetError());
    return pixels;
}

}  // namespace engine
