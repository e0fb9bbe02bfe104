// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/ImageHeader.h"

#ifdef BORIN_INFLATE_CHECK
#include <zlib.h>
#endif

#include <array>
#include <vector>

namespace engine {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }

std::optional<ImageSize> pngSize(const std::uint8_t* data, std::size_t length) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, type, width, height.
    if (length < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (data[i] != signature[i]) return std::nullopt;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return std::nullopt;
    return ImageSize{bigEndian32(data + 16), bigEndian32(data + 20)};
}

bool isStartOfFrame(std::uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> jpegSize(const std::uint8_t* data, std::size_t length) {
    if (length < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    // Walk the marker segments until the first frame header; stop at the scan or the end.
    while (pos + 4 <= length) {
        if (data[pos] != 0xFF) return std::nullopt;
        std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before a frame
        std::uint32_t segment = bigEndian16(data + pos + 2);
        if (segment < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (segment < 7 || pos + 9 > length) return std::nullopt;
            return ImageSize{bigEndian16(data + pos + 7), bigEndian16(data + pos + 5)};
        }
        pos += 2 + segment;
    }
    return std::nullopt;
}

struct PngLayout {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
};

// Bits a pixel takes for a valid depth and colour type; 0 for a combination PNG does not allow.
int bitsPerPixel(int depth, int colourType) {
    auto depthIn = [depth](std::initializer_list<int> allowed) {
        for (int d : allowed)
            if (d == depth) return true;
        return false;
    };
    switch (colourType) {
        case 0: return depthIn({1, 2, 4, 8, 16}) ? depth : 0;      // grey
        case 2: return depthIn({8, 16}) ? 3 * depth : 0;           // RGB
        case 3: return depthIn({1, 2, 4, 8}) ? depth : 0;          // palette
        case 4: return depthIn({8, 16}) ? 2 * depth : 0;           // grey and alpha
        case 6: return depthIn({8, 16}) ? 4 * depth : 0;           // RGBA
        default: return 0;
    }
}

// The bytes the image data inflates to for this header: every row with its filter byte, pass by
// pass when interlaced.
std::uint64_t inflatedSize(const PngLayout& png, int bits) {
    auto rows = [bits](std::uint64_t w, std::uint64_t h) { return w == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (png.interlace == 0) return rows(png.width, png.height);
    // Adam7: each pass's first column and row, and its steps.
    static const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    static const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        std::uint64_t w = png.width > std::uint32_t(start[p][0]) ? (png.width - start[p][0] + step[p][0] - 1) / step[p][0] : 0;
        std::uint64_t h = png.height > std::uint32_t(start[p][1]) ? (png.height - start[p][1] + step[p][1] - 1) / step[p][1] : 0;
        total += h == 0 ? 0 : rows(w, h);
    }
    return total;
}

// Inflates the IDAT chunks in turn, throwing the output away, and says whether they stay within
// what the header implies. A stream cut short or broken is left for the decoder to report. Without
// zlib (the browser's build) the header's limits alone hold.
std::string pngDataProblem(const std::uint8_t* data, std::size_t length) {
    PngLayout png;
    png.width = bigEndian32(data + 16);
    png.height = bigEndian32(data + 20);
    if (length < 33) return "its PNG header is cut short";
    png.bitDepth = data[24];
    png.colourType = data[25];
    png.interlace = data[28];
    const int bits = bitsPerPixel(png.bitDepth, png.colourType);
    if (bits == 0 || png.interlace > 1) return "its PNG header names no valid pixel layout";
    const std::uint64_t expected = inflatedSize(png, bits);
#ifndef BORIN_INFLATE_CHECK
    (void)expected;
    return "";
#else
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "";
    std::array<std::uint8_t, 64 * 1024> sink;
    std::uint64_t produced = 0;
    bool ended = false;
    std::string problem;
    // Chunks follow the signature: length, type, data, CRC.
    for (std::size_t pos = 8; pos + 8 <= length && !ended && problem.empty();) {
        const std::uint32_t size = bigEndian32(data + pos);
        const std::uint8_t* type = data + pos + 4;
        if (size > length - pos - 8) break;  // cut short: the decoder says so
        if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T') {
            z.next_in = const_cast<Bytef*>(data + pos + 8);
            z.avail_in = size;
            while (z.avail_in > 0) {
                z.next_out = sink.data();
                z.avail_out = sink.size();
                const int result = inflate(&z, Z_NO_FLUSH);
                produced += sink.size() - z.avail_out;
                if (produced > expected) {
                    problem = "its image data inflates past the " + std::to_string(expected) + " bytes its " +
                              std::to_string(png.width) + "x" + std::to_string(png.height) + " header names";
                    break;
                }
                if (result == Z_STREAM_END) {
                    ended = true;
                    break;
                }
                if (result != Z_OK) break;  // broken data: the decoder refuses it
            }
            if (!problem.empty() || (z.avail_in > 0 && !ended)) break;
        } else if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D') {
            break;
        }
        pos += 8 + std::size_t(size) + 4;
    }
    inflateEnd(&z);
    return problem;
#endif
}

// Counts a JPEG's scans, stepping over each scan's entropy-coded data, and refuses a file with
// more than kMaxJpegScans: every scan of a progressive picture is another pass over all its
// blocks, so a small file of many tiny scans asks the decoder for hours. A file that breaks off
// or loses its markers is left for the decoder to report.
std::string jpegScanProblem(const std::uint8_t* data, std::size_t length) {
    int scans = 0;
    std::size_t pos = 2;
    while (pos + 2 <= length && data[pos] == 0xFF) {
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xD9) break;
        if (marker == 0xFF || marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (pos + 4 > length) break;
        pos += 2 + bigEndian16(data + pos + 2);
        if (marker != 0xDA) continue;
        if (++scans > kMaxJpegScans)
            return "it has more than " + std::to_string(kMaxJpegScans) + " scans";
        // Entropy-coded data runs to the next marker; FF 00 is a stuffed byte and FF D0..D7 a restart.
        while (pos + 1 < length &&
               !(data[pos] == 0xFF && data[pos + 1] != 0x00 && !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7)))
            ++pos;
    }
    return "";
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::uint8_t* data, std::size_t length) {
    if (!data) return std::nullopt;
    if (auto size = pngSize(data, length)) return size;
    return jpegSize(data, length);
}

std::string headerProblem(const std::uint8_t* data, std::size_t length) {
    if (!data) return "not a PNG or JPEG picture";
    if (length > kMaxImageBytes) return "larger than " + std::to_string(kMaxImageBytes) + " bytes";
    std::optional<ImageSize> size = readImageSize(data, length);
    if (!size) return "not a PNG or JPEG picture";
    if (size->width == 0 || size->height == 0 || size->width > kMaxImageSide || size->height > kMaxImageSide)
        return "it claims " + std::to_string(size->width) + "x" + std::to_string(size->height) + " pixels, more than " +
               std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide);
    return "";
}

std::string pictureProblem(const std::uint8_t* data, std::size_t length) {
    std::string problem = headerProblem(data, length);
    if (!problem.empty()) return problem;
    return pngSize(data, length) ? pngDataProblem(data, length) : jpegScanProblem(data, length);
}

}  // namespace engine
