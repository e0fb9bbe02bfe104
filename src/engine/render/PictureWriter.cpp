// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/PictureWriter.h"

#include "engine/log/Log.h"
#include "engine/render/Picture.h"

#include <SDL.h>

#include <chrono>
#include <system_error>
#include <utility>

namespace engine {

namespace {
// A thread may not log: what went wrong comes back with the result.
struct Job {
    SurfacePtr picture;
    int w, h;
    double scale;
    std::string path;
};
}  // namespace

PictureWriter::~PictureWriter() { finish(); }

void PictureWriter::saveJpeg(SurfacePtr picture, int w, int h, double scale, std::string path, Done done) {
    finish();
    auto job = std::make_shared<Job>(Job{std::move(picture), w, h, scale, std::move(path)});
    auto work = [job] {
        Result result;
        SurfacePtr scaled = scaledInto(job->picture.get(), job->w, job->h, job->scale);
        job->picture.reset();
        if (!scaled) {
            result.error = std::string("cannot scale a picture: ") + SDL_GetError();
            return result;
        }
        result.written = writeJpeg(scaled.get(), job->path, 90, result.error);
        return result;
    };
    done_ = std::move(done);
    if (atOnce_) {
        handOver(work());
        return;
    }
    try {
        pending_ = std::async(std::launch::async, [work] {
            // Below the frames: on a machine of two cores the encoding must not take the main thread's turn.
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            return work();
        });
    } catch (const std::system_error&) {
        handOver(work());  // a target without threads
    }
}

void PictureWriter::deliver() {
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        handOver(pending_.get());
}

void PictureWriter::finish() {
    if (pending_.valid()) handOver(pending_.get());
}

void PictureWriter::handOver(Result result) {
    if (!result.written) log_.error(result.error);
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(result.written);
}

}  // namespace engine
