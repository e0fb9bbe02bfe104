// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Fonts.h"

#include "engine/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// These deleters let every early return below release its fontconfig object; unique_ptr skips the
// call for a null pointer.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

// Borrows the string's buffer, so the result holds only while s lives unchanged.
const FcChar8* fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// The strict comparison means a name that is nothing but the tail does not match: "MT" stays "MT"
// instead of becoming an empty family.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Phones name fonts by PostScript name ("Arial-BoldMT", "ArialMT", "Helvetica-Bold"); fontconfig
// reads "-" as the start of a size, so those are taken apart here. Anything else is a fontconfig name.
PatternPtr patternFor(const std::string& fontName) {
    std::string family = fontName;
    std::string style;
    size_t dash = fontName.find('-');
    // "Arial-BoldMT" is split because a letter follows the dash. "Arial-12" is left whole, so
    // fontconfig reads 12 as a size, and a colon marks a name with fontconfig properties. A dash
    // at either end splits nothing.
    bool postScript = fontName.find(':') == std::string::npos && dash != std::string::npos && dash > 0 &&
                      dash + 1 < fontName.size() && !std::isdigit(static_cast<unsigned char>(fontName[dash + 1]));
    if (postScript) {
        family = fontName.substr(0, dash);
        style = fontName.substr(dash + 1);
    }
    // "ArialMT" has no dash but becomes "Arial" here, which then differs from fontName and so
    // skips the parser below. In "Arial-BoldMT" the suffix stays in style, where the substring
    // search for "Bold" still succeeds.
    if (fontName.find(':') == std::string::npos && endsWith(family, "MT")) family.resize(family.size() - 2);
    if (!postScript && family == fontName) return PatternPtr(FcNameParse(fc(fontName)));

    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return pattern;
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(family));
    if (style.find("Bold") != std::string::npos) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    return pattern;
}

// Fontconfig needs both steps before a match or a sort. The configured rules run first, so the
// defaults fill in only what is still unset.
void prepare(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

// On false, file is left untouched; callers start from an empty Face, so an empty file name is
// their mark for "nothing found". The path belongs to the pattern and is copied before the pattern
// goes.
bool readFace(FcPattern* font, std::string& file, int& index, bool& embolden) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || !path) return false;
    file = reinterpret_cast<const char*>(path);
    index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcBool bold = FcFalse;
    embolden = FcPatternGetBool(font, FC_EMBOLDEN, 0, &bold) == FcResultMatch && bold;
    return true;
}

// The code points that need a glyph: control characters draw nothing in any face.
std::vector<uint32_t> codepointsOf(const std::string& text) {
    std::vector<uint32_t> out;
    const FcChar8* p = fc(text);
    int left = static_cast<int>(text.size());
    while (left > 0) {
        FcChar32 c = 0;
        int n = FcUtf8ToUcs4(p, &c, left);
        if (n <= 0) {  // a broken byte: SDL_ttf draws its replacement, nothing to look for
            ++p;
            --left;
            continue;
        }
        if (c >= 0x20 && c != 0x7f) out.push_back(c);
        p += n;
        left -= n;
    }
    // Sorted and free of duplicates, so "aab" and "ba" give the same cache key in covering(), and
    // a full glyph count there equals the size of this list.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// An empty list counts as provided, so text of control characters alone keeps the primary face.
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

// The map owns the fonts and keeps them open until the Fonts object is destroyed; callers get
// borrowed pointers and must not close them.
struct Fonts::OpenFaces {
    // Opens each face at each size once; a failure is reported to `fonts` once and stays null.
    TTF_Font* open(Fonts& fonts, const Face& face, int pixelSize);

    std::map<std::tuple<std::string, int, int>, FontPtr> byKey;  // (file, index, size)
};

Fonts::Fonts(Log& log) : log_(log), open_(std::make_unique<OpenFaces>()) {}

bool Fonts::start() {
    // At the first text, not at start-up: fontconfig reads dozens of files before it answers.
    if (started_) return ready_;
    // Set before anything can fail, so a failed start is not tried again: later calls return
    // ready_, still false.
    started_ = true;
    if (TTF_Init() != 0) {
        log_.error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    if (!FcInit()) {
        log_.error("cannot read the font configuration");
        // Balances TTF_Init here, because the destructor quits only when ready_ was set.
        TTF_Quit();
        return false;
    }
    ready_ = true;
    return true;
}

Fonts::~Fonts() {
    // Fonts have to be closed before TTF_Quit. Left to member destruction, they would be closed
    // after this body, and so after the library had shut down.
    open_.reset();
    if (ready_) TTF_Quit();
}

void Fonts::errorOnce(const std::string& line) {
    if (reported_.insert(line).second) log_.error(line);
}

// Looks a name up once and caches the outcome. A miss is stored as a Face with an empty file and
// comes back as null, without asking fontconfig again.
const Fonts::Face* Fonts::primary(const std::string& fontName) {
    auto found = primaries_.find(fontName);
    if (found == primaries_.end()) {
        Face face;
        PatternPtr pattern = patternFor(fontName);
        if (pattern) {
            prepare(pattern.get());
            FcResult result = FcResultNoMatch;
            // FcFontMatch returns a pattern already prepared for rendering, so the face can be
            // read from it directly, unlike the sorted candidates in covering().
            PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
            if (match) readFace(match.get(), face.file, face.index, face.embolden);
        }
        if (face.file.empty()) errorOnce("cannot find a font for " + fontName);
        found = primaries_.emplace(fontName, face).first;
    }
    return found->second.file.empty() ? nullptr : &found->second;
}

// Finds a substitute for text the primary face cannot fully draw. The result is cached per name
// and set of code points: "Arial" with "Ab" has the key "Arial,65,98". Misses are cached too.
const Fonts::Face* Fonts::covering(const std::string& fontName, const std::vector<uint32_t>& codepoints) {
    std::string key = fontName;
    for (uint32_t c : codepoints) key += "," + std::to_string(c);
    auto found = coverings_.find(key);
    if (found == coverings_.end()) {
        Face face;
        PatternPtr pattern = patternFor(fontName);
        CharSetPtr needed(FcCharSetCreate());
        if (pattern && needed) {
            for (uint32_t c : codepoints) FcCharSetAddChar(needed.get(), c);
            FcPatternAddCharSet(pattern.get(), FC_CHARSET, needed.get());
            prepare(pattern.get());
            FcResult result = FcResultNoMatch;
            // Sorted by closeness to the request. FcFalse turns trimming off, so faces that add no
            // new characters stay in the list. The set owns its patterns, so best must be used
            // before fonts goes out of scope.
            FontSetPtr fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
            // The closest face that has every glyph; failing that, the one that has the most.
            FcPattern* best = nullptr;
            FcChar32 bestCount = 0;
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcPattern* candidate = fonts->fonts[i];
                FcCharSet* has = nullptr;
                // Starts true, so a face that does not state the property counts as scalable.
                FcBool scalable = FcTrue;
                FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable);
                if (!scalable || FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch) continue;
                FcChar32 count = FcCharSetIntersectCount(needed.get(), has);
                // The strict comparison keeps the closer face on a tie. With three code points and
                // counts 2, 2, 3, the first face is chosen, then the third, and the search ends.
                // If no face has any of them, best stays null.
                if (count > bestCount) {
                    best = candidate;
                    bestCount = count;
                }
                if (count == codepoints.size()) break;
            }
            if (best) {
                // A sorted candidate is a bare font entry; this merges in the request and the
                // configured rendering rules, such as embolden.
                PatternPtr ready(FcFontRenderPrepare(nullptr, pattern.get(), best));
                if (ready) readFace(ready.get(), face.file, face.index, face.embolden);
            }
        }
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
        // A failed open is stored as null, so the same file, index and size are not tried again.
        found = byKey.emplace(key, std::move(font)).first;
    }
    return found->second.get();
}

// The named font wins whenever it opens and has every glyph. Otherwise a covering face is sought,
// and if there is none the primary is returned even with glyphs missing.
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
    // The size serves only to open the face and check its glyphs; that font then stays in the
    // cache at 32 pixels.
    const Face* face = faceFor(fontName, text, 32);
    return face ? face->file : std::string();
}

// Returns null on failure and a transparent pixel when there is nothing to draw, so callers can
// tell the two apart.
SurfacePtr Fonts::render(const std::string& fontName, double pixelSize, const std::string& utf8Text) {
    if (!start()) {
        errorOnce("cannot draw text: the font renderer did not start");
        return nullptr;
    }
    if (utf8Text.empty()) return transparentPixel();
    // Clamped before rounding, so the result fits an int and is at least 1: 0.2 gives 1, 23.5
    // gives 24 and 5000 gives 2000.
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
    // The same format as transparentPixel(), so callers receive one pixel layout whichever path
    // was taken.
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!pixels) errorOnce(std::string("cannot draw text: ") + SDL_GetError());
    return pixels;
}

}  // namespace engine
