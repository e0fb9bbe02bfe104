// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/Picture.h"

#include "engine/storage/AtomicFile.h"
#include "engine/log/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// An SDL_RWops that writes into a growing byte buffer: SDL2's memory streams have a fixed size.
struct Buffer {
    // The length is the size reported to SDL, and pos may lie beyond it after a seek; the next
    // write then fills the gap.
    std::vector<char> bytes;
    size_t pos = 0;
};

Buffer& bufferOf(SDL_RWops* rw) { return *static_cast<Buffer*>(rw->hidden.unknown.data1); }

Sint64 bufferSize(SDL_RWops* rw) { return static_cast<Sint64>(bufferOf(rw).bytes.size()); }

// A target past the end is accepted and changes no bytes until something is written there. One
// before the start fails with -1, which is what SDL_SetError returns, and leaves pos where it was.
Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Buffer& b = bufferOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.pos)
                                                                    : static_cast<Sint64>(b.bytes.size());
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start of the buffer");
    b.pos = static_cast<size_t>(to);
    return to;
}

size_t bufferRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    Buffer& b = bufferOf(rw);
    if (size == 0 || b.pos >= b.bytes.size()) return 0;
    // Only whole items are read: with 10 bytes left, size 4 and count 5, n is 2, so 8 bytes are
    // copied and the last 2 stay unread.
    size_t n = std::min(count, (b.bytes.size() - b.pos) / size);
    std::memcpy(out, b.bytes.data() + b.pos, n * size);
    b.pos += n * size;
    return n;
}

size_t bufferWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    Buffer& b = bufferOf(rw);
    size_t n = size * count;
    // Grows only when the write runs past the end, so going back to patch a header overwrites in
    // place. With 10 bytes held and pos at 15, writing 4 makes it 19 long, and resize zeroes bytes
    // 10 to 14.
    if (b.pos + n > b.bytes.size()) b.bytes.resize(b.pos + n);
    std::memcpy(b.bytes.data() + b.pos, in, n);
    b.pos += n;
    return count;
}

// Frees only the SDL_RWops; the bytes belong to the caller's Buffer and are still read after
// encoding.
int bufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

struct RWCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWCloser>;

// The stream keeps a bare pointer to the buffer, so the buffer must outlive it. Gives null if SDL
// cannot allocate one.
RWPtr openBuffer(Buffer& buffer) {
    RWPtr rw(SDL_AllocRW());
    if (!rw) return rw;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = bufferSize;
    rw->seek = bufferSeek;
    rw->read = bufferRead;
    rw->write = bufferWrite;
    rw->close = bufferClose;
    rw->hidden.unknown.data1 = &buffer;
    return rw;
}

using Encoder = std::function<int(SDL_Surface*, SDL_RWops*)>;

bool write(SDL_Surface* picture, const std::string& path, const char* kind, const Encoder& encode,
           std::string& why) {
    if (!picture) {
        why = std::string("cannot save ") + kind + " " + path + ": no picture";
        return false;
    }
    // Declared before the stream so that it is destroyed after it.
    Buffer buffer;
    RWPtr rw = openBuffer(buffer);
    // The picture is encoded wholly in memory first, so a failed or empty encoding never touches
    // the file at path.
    if (!rw || encode(picture, rw.get()) != 0 || buffer.bytes.empty()) {
        why = std::string("cannot encode ") + kind + " " + path + ": " + IMG_GetError();
        return false;
    }
    std::string reason;
    if (!writeFileAtomically(path, std::string_view(buffer.bytes.data(), buffer.bytes.size()), &reason)) {
        why = "cannot write " + path + ": " + reason;
        return false;
    }
    return true;
}

bool save(Log& log, SDL_Surface* picture, const std::string& path, const char* kind, const Encoder& encode) {
    std::string why;
    if (write(picture, path, kind, encode, why)) return true;
    log.error(why);
    return false;
}

Encoder jpegEncoder(int quality) {
    quality = std::clamp(quality, 1, 100);
    // The 0 tells SDL_image not to close the stream, which RWPtr does; 1 would free it twice.
    return [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); };
}

}  // namespace

bool savePng(Log& log, SDL_Surface* picture, const std::string& path) {
    return save(log, picture, path, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

bool saveJpeg(Log& log, SDL_Surface* picture, const std::string& path, int quality) {
    return save(log, picture, path, "JPEG", jpegEncoder(quality));
}

// Hands the error back in why instead of logging it, so PictureWriter can call it from its thread.
bool writeJpeg(SDL_Surface* picture, const std::string& path, int quality, std::string& why) {
    return write(picture, path, "JPEG", jpegEncoder(quality), why);
}

SurfacePtr scaledInto(SDL_Surface* picture, int w, int h, double scale) {
    // The stretch below needs both surfaces in one 32-bit format. Written as !(scale > 0), the
    // test also turns away NaN.
    if (!picture || picture->format->format != SDL_PIXELFORMAT_RGBA32 || w <= 0 || h <= 0 || !(scale > 0))
        return nullptr;
    // The cap at 1e8 keeps a huge scale from overflowing the int.
    auto round = [](double v) { return static_cast<int>(std::floor(std::min(v, 1e8) + 0.5)); };
    int dw = round(picture->w * scale);
    int dh = round(picture->h * scale);
    // Half of an odd size rounds up a pixel past the half-size picture: that pixel is left out.
    if (dw == w + 1) dw = w;
    // A 721 pixel high picture at scale 0.5 gives 360.5, rounded to 361; with h at 360 it becomes
    // 360 instead of being refused below.
    if (dh == h + 1) dh = h;
    if (dw <= 0 || dh <= 0 || dw > w || dh > h) return nullptr;
    SurfacePtr result(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!result) return nullptr;
    SDL_FillRect(result.get(), nullptr, 0);
    // Sits at the bottom left: a result 100 high with dh at 40 starts at row 60, and what lies
    // above or to the right stays transparent.
    SDL_Rect dst{0, h - dh, dw, dh};
    if (SDL_SoftStretchLinear(picture, nullptr, result.get(), &dst) != 0) return nullptr;
    return result;
}

}  // namespace engine
