// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Pictures scaled, encoded and written away from the frame: on a thread of their own, one at a time.
#pragma once

#include "engine/render/Texture.h"

#include <functional>
#include <future>
#include <string>

namespace engine {

class Log;

class PictureWriter {
public:
    // Told on the main thread whether the picture was written.
    using Done = std::function<void(bool written)>;

    // `atOnce`: every save is done within its call, as a headless run wants it (its frames have no
    // deadline, and a replay must log the same lines in the same frames).
    PictureWriter(Log& log, bool atOnce) : log_(log), atOnce_(atOnce) {}
    // Finishes the save in flight.
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // `picture` scaled by `scale` onto a w x h picture (as scaledInto does) and written as a JPEG to
    // `path`, atomically. The picture is the writer's from here on. A save while another is in flight
    // waits for that one first. A failure is an error line; `done` follows either way.
    void saveJpeg(SurfacePtr picture, int w, int h, double scale, std::string path, Done done);
    // Hands a finished save its result; the frame loop calls this at the start of every frame.
    void deliver();
    // Waits for the save in flight and hands it its result: before anyone reads the file.
    void finish();
    bool inFlight() const { return pending_.valid(); }

private:
    struct Result {
        bool written = false;
        std::string error;
    };
    void handOver(Result result);

    Log& log_;
    bool atOnce_;
    std::future<Result> pending_;
    Done done_;  // of the save in flight
};

}  // namespace engine
