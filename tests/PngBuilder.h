// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Valid PNG files made byte by byte, so a test can say exactly how much their image data inflates to.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace testing_support {

inline void appendBigEndian32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

inline void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian32(out, static_cast<std::uint32_t>(
                               crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A w x h PNG (8 bits a channel; colour type 6, RGBA, unless told) whose image data inflates to
// `inflated` bytes of zeros: w x h pixels need h * (1 + 4w) of them, so more makes a compressed
// bomb, a valid file whose data runs past what its header implies. Zeros are filter 0, black.
inline std::string pngInflatingTo(std::uint32_t w, std::uint32_t h, std::uint64_t inflated, int colourType = 6,
                                  int interlace = 0) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    appendBigEndian32(ihdr, w);
    appendBigEndian32(ihdr, h);
    ihdr += std::string{8, static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
    appendChunk(png, "IHDR", ihdr);

    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string zeros(1 << 20, '\0'), idat;
    char out[1 << 16];
    for (std::uint64_t left = inflated;;) {
        const std::uint64_t n = left < zeros.size() ? left : zeros.size();
        left -= n;
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            result = deflate(&z, flush);
            idat.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && result == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", "");
    return png;
}

// The bytes a w x h RGBA picture's image data inflates to, filter bytes included.
inline std::uint64_t rgbaDataBytes(std::uint32_t w, std::uint32_t h) { return std::uint64_t(h) * (1 + 4ull * w); }

}  // namespace testing_support
