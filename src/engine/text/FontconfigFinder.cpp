// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "text/FontFinder.h"

#include "engine/log/Log.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

namespace engine {

namespace {

// Answers font names through fontconfig. A name becomes a pattern, the configuration's rules and
// defaults are filled in, and fontconfig then gives either its closest face or a sorted list to
// search for glyphs. The chosen face's file, index and embolden flag are copied out before the
// patterns holding them are freed. The deleters hand each fontconfig object back to its own
// destroy function.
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

const FcChar8* fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// The tail must be shorter than the whole, so a family named just "MT" is not cut down to nothing.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Phones name fonts by PostScript name ("Arial-BoldMT", "ArialMT", "Helvetica-Bold"); fontconfig
// reads "-" as the start of a size, so those are taken apart here. Anything else is a fontconfig name.
PatternPtr patternFor(const std::string& fontName) {
    std::string family = fontName;
    std::string style;
    size_t dash = fontName.find('-');
    // A digit after the dash means a size: "Arial-12" stays a fontconfig name, while
    // "Arial-BoldMT" splits into "Arial" and "BoldMT".
    bool postScript = fontName.find(':') == std::string::npos && dash != std::string::npos && dash > 0 &&
                      dash + 1 < fontName.size() && !std::isdigit(static_cast<unsigned char>(fontName[dash + 1]));
    if (postScript) {
        family = fontName.substr(0, dash);
        style = fontName.substr(dash + 1);
    }
    if (fontName.find(':') == std::string::npos && endsWith(family, "MT")) family.resize(family.size() - 2);
    // "ArialMT" has no dash but has lost its "MT" by now, so it differs from fontName and gets a
    // pattern built below.
    if (!postScript && family == fontName) return PatternPtr(FcNameParse(fc(fontName)));

    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return pattern;
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(family));
    if (style.find("Bold") != std::string::npos) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    return pattern;
}

// Must run after the pattern has all its wishes and before matching or sorting, which expect both
// substitutions done.
void prepare(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

// False when the pattern names no file. The path belongs to the pattern, so it is copied; a
// missing index means face 0.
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

class FontconfigFinder : public FontFinder {
public:
    // Fontconfig answers with its nearest face even when the family is not installed, so a result
    // does not prove that the named font exists.
    std::optional<FontFile> primary(const std::string& fontName) override {
        PatternPtr pattern = patternFor(fontName);
        if (!pattern) return std::nullopt;
        prepare(pattern.get());
        FcResult result = FcResultNoMatch;
        PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
        FontFile face;
        if (!match || !readFace(match.get(), face.file, face.index, face.embolden)) return std::nullopt;
        return face;
    }

    std::optional<FontFile> covering(const std::string& fontName, const std::vector<uint32_t>& codepoints) override {
        FontFile face;
        PatternPtr pattern = patternFor(fontName);
        CharSetPtr needed(FcCharSetCreate());
        if (pattern && needed) {
            for (uint32_t c : codepoints) FcCharSetAddChar(needed.get(), c);
            FcPatternAddCharSet(pattern.get(), FC_CHARSET, needed.get());
            prepare(pattern.get());
            FcResult result = FcResultNoMatch;
            // FcFalse keeps the list untrimmed: trimming would drop faces that add no glyphs to
            // those before them.
            FontSetPtr fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
            // The closest face that has every glyph; failing that, the one that has the most.
            FcPattern* best = nullptr;
            FcChar32 bestCount = 0;
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcPattern* candidate = fonts->fonts[i];
                FcCharSet* has = nullptr;
                FcBool scalable = FcTrue;
                FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable);
                if (!scalable || FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch) continue;
                FcChar32 count = FcCharSetIntersectCount(needed.get(), has);
                // Strictly more, so on a tie the earlier, closer face stays. With counts 3, 5, 5
                // the second wins; with no glyph found anywhere, best stays null and the answer is
                // empty.
                if (count > bestCount) {
                    best = candidate;
                    bestCount = count;
                }
                // Holds only if codepoints has no repeats, since the set counts each once. With
                // repeats the loop just runs to the end and picks the same face.
                if (count == codepoints.size()) break;
            }
            if (best) {
                // Merges the request into the chosen face, so that rules such as emboldening reach
                // readFace. best belongs to fonts, which must still be alive here.
                PatternPtr ready(FcFontRenderPrepare(nullptr, pattern.get(), best));
                if (ready) readFace(ready.get(), face.file, face.index, face.embolden);
            }
        }
        if (face.file.empty()) return std::nullopt;
        return face;
    }
};

}  // namespace

std::function<void()> FontFinder::configurationReader() {
    // Once this has loaded the configuration, the FcInit in create finds it there and returns at
    // once. A failure is left for create to report.
    return [] { FcInit(); };
}

std::unique_ptr<FontFinder> FontFinder::create(Log& log, const std::string&) {
    if (!FcInit()) {
        log.error("cannot read the font configuration");
        return nullptr;
    }
    return std::make_unique<FontconfigFinder>();
}

}  // namespace engine
