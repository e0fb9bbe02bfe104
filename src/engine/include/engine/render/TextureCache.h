// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Images by resource name, each loaded once and shared by every sprite that shows it.
#pragma once

#include "engine/scene/Geometry.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class BackgroundWork;
class FileUtils;
class Log;

// Where a picture will be shown: at its own size in design units, centred on an area of `around`
// (the design area), on a screen of `pixelsPerUnit` pixels a design unit. Only the part within
// the area is kept, at no more pixels than the screen gives it.
struct PictureFit {
    Size around;
    double pixelsPerUnit = 1;
};

class TextureCache {
public:
    // Pictures nothing holds any more stay loaded up to `keepUnusedBytes` of pixels, those held
    // longest ago going first, so a scene that comes back (the menus after every run) finds them
    // without decoding them again.
    TextureCache(Log& log, FileUtils& files, BackgroundWork& background, size_t keepUnusedBytes = 0);

    // The image found by FileUtils for a plain name, or an absolute path (downloaded images in the
    // data directory). nullptr when missing or unreadable, with one error line; a failure is
    // remembered, so a name asked for every frame is not retried.
    TexturePtr get(const std::string& name);
    // Pictures about to be asked for: their files are read now and decoded on a thread of their own
    // in the meantime, so the wait while a window opens hides it. get() then takes the picture,
    // waiting for it if it is not ready. A name missing or undecodable there is left to get(),
    // which says why as it always does.
    void prefetch(const std::vector<std::string>& names);
    // Waits until every picture asked for ahead is decoded and the threads doing it have ended.
    void finishDecodingAhead();
    // Drops what is known about `name`, so the next get() loads the file again.
    void forget(const std::string& name);
    // Drops the images nothing else holds beyond the bytes kept, so a scene left behind takes its
    // pictures with it; a name that failed to load stays remembered.
    void dropUnused();

    // A downloaded picture at an absolute path, checked (pictureProblem) and decoded away from the
    // frame, then kept as `fit` allows; `done` runs on the main thread with it, now in the cache
    // under `path`, or with nullptr (one error line says why).
    void loadInBackground(const std::string& path, PictureFit fit, std::function<void(TexturePtr)> done);

private:
    TexturePtr load(const std::string& name);
    // The picture decoded ahead for `name`, once; nullptr when none was or it did not decode.
    TexturePtr takeDecodedAhead(const std::string& name);

    Log& log_;
    FileUtils& files_;
    BackgroundWork& background_;
    struct Entry {
        TexturePtr texture;  // nullptr: failed before
        unsigned long long lastHeld = 0;  // the last dropUnused that found it in use
    };
    size_t keepUnusedBytes_;
    unsigned long long drops_ = 0;
    std::unordered_map<std::string, Entry> loaded_;
    std::unordered_map<std::string, std::future<TexturePtr>> ahead_;
    // Last, so it goes first: the threads decoding ahead are waited for before the rest goes.
    std::vector<std::future<void>> decoding_;
};

}  // namespace engine
