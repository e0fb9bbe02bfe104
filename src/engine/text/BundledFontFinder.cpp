// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A browser or a phone has no fontconfig: the build brings its own faces (fonts/ of the source tree,
// cut from the ones the desktop finds) beside res/, and a name is matched against their own family
// and style names. faces.txt names the files, since an Android package's assets cannot be listed;
// every file is read through SDL_RWops, which reads those assets and an iOS bundle's resources.
#include "text/FontFinder.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine {

namespace {

// Families the phones name, and the bundled family with their metrics (cut from Liberation Sans).
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"arial", "borin sans"},
    {"helvetica", "borin sans"},
};

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Wanted {
    std::string family;  // lower case
    bool bold = false;
};

// "Arial-BoldMT" is Arial in bold, "ArialMT" and "Arial" plain Arial.
Wanted parse(const std::string& fontName) {
    Wanted w;
    std::string name = lower(fontName);
    size_t dash = name.find('-');
    std::string style = dash == std::string::npos ? "" : name.substr(dash + 1);
    w.family = name.substr(0, dash);
    if (w.family.size() > 2 && w.family.compare(w.family.size() - 2, 2, "mt") == 0) w.family.resize(w.family.size() - 2);
    w.bold = style.find("bold") != std::string::npos;
    for (const auto& [alias, family] : kAliases)
        if (w.family == alias) w.family = family;
    return w;
}

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// The file names faces.txt lists, one a line; none when it cannot be read.
std::vector<std::string> listedFaces(const std::string& folder) {
    std::vector<std::string> names;
    const std::string index = folder + "/faces.txt";
    size_t size = 0;
    void* data = SDL_LoadFile(index.c_str(), &size);
    if (!data) return names;
    std::istringstream lines(std::string(static_cast<const char*>(data), size));
    SDL_free(data);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

struct Bundled {
    FontFile file;
    std::string family;  // lower case
    bool bold = false;
    std::unique_ptr<TTF_Font, FontCloser> font;  // opened once, to ask for glyphs
};

// The family counts most, then the weight.
constexpr int kBestScore = 3;
int score(const Bundled& face, const Wanted& wanted) {
    return (face.family == wanted.family ? 2 : 0) + (face.bold == wanted.bold ? 1 : 0);
}

// A bold name drawn in a face with no bold of its own is drawn bold, as fontconfig asks.
FontFile withStyle(const Bundled& face, const Wanted& wanted) {
    FontFile file = face.file;
    file.embolden = wanted.bold && !face.bold;
    return file;
}

// The listed files' faces, each opened only when a question reaches it, in the order listed: a name
// finds the first face that fits it best, and a text the first that draws most of it. So an English
// title never opens the Chinese face listed after the Latin ones.
class BundledFonts : public FontFinder {
public:
    BundledFonts(Log& log, std::vector<std::string> paths) : log_(log), paths_(std::move(paths)) {}

    // Opens the faces of the next file that has any; false when no file is left.
    bool openNext() {
        while (next_ < paths_.size()) {
            const std::string& path = paths_[next_++];
            const size_t before = faces_.size();
            for (long index = 0;; ++index) {
                std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFontIndex(path.c_str(), 16, index));
                if (!font) {
                    if (index == 0) log_.error("cannot open font " + path + ": " + TTF_GetError());
                    break;
                }
                Bundled face;
                face.file = {path, static_cast<int>(index), false};
                const char* family = TTF_FontFaceFamilyName(font.get());
                face.family = lower(family ? family : "");
                face.bold = TTF_GetFontStyle(font.get()) & TTF_STYLE_BOLD;
                const char* style = TTF_FontFaceStyleName(font.get());
                face.bold = face.bold || (style && lower(style).find("bold") != std::string::npos);
                long count = TTF_FontFaces(font.get());
                face.font = std::move(font);
                faces_.push_back(std::move(face));
                if (index + 1 >= count) break;
            }
            if (faces_.size() > before) return true;
        }
        return false;
    }

    std::optional<FontFile> primary(const std::string& fontName) override {
        const Wanted wanted = parse(fontName);
        std::optional<size_t> best;
        int bestScore = -1;
        for (size_t i = 0; bestScore < kBestScore && (i < faces_.size() || openNext()); ++i) {
            int s = score(faces_[i], wanted);
            if (s > bestScore) {
                best = i;
                bestScore = s;
            }
        }
        return best ? std::optional<FontFile>(withStyle(faces_[*best], wanted)) : std::nullopt;
    }

    std::optional<FontFile> covering(const std::string& fontName, const std::vector<uint32_t>& codepoints) override {
        while (openNext()) {
        }
        const Wanted wanted = parse(fontName);
        const Bundled* best = nullptr;
        size_t bestCount = 0;
        int bestScore = -1;
        for (const Bundled& face : faces_) {
            size_t count = std::count_if(codepoints.begin(), codepoints.end(),
                                         [&](uint32_t c) { return TTF_GlyphIsProvided32(face.font.get(), c); });
            int s = score(face, wanted);
            if (count > bestCount || (count == bestCount && count > 0 && s > bestScore)) {
                best = &face;
                bestCount = count;
                bestScore = s;
            }
        }
        return best ? std::optional<FontFile>(withStyle(*best, wanted)) : std::nullopt;
    }

private:
    Log& log_;
    std::vector<std::string> paths_;
    size_t next_ = 0;  // the first file not opened yet
    std::vector<Bundled> faces_;
};

}  // namespace

std::function<void()> FontFinder::configurationReader() {
    // Nothing to read ahead, so nothing to start a thread for: the faces open with the first text.
    return nullptr;
}

std::unique_ptr<FontFinder> FontFinder::create(Log& log, const std::string& folder) {
    std::vector<std::string> names = listedFaces(folder);
    if (names.empty()) {
        log.error("no fonts: cannot read " + folder + "/faces.txt: " + SDL_GetError());
        return nullptr;
    }
    for (std::string& name : names) name = folder + "/" + name;
    auto fonts = std::make_unique<BundledFonts>(log, std::move(names));
    // The first text needs a face: a folder with none is broken now, not at a later text.
    if (!fonts->openNext()) {
        log.error("no fonts in " + folder);
        return nullptr;
    }
    return fonts;
}

}  // namespace engine
