// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/ImageHeader.h"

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

}  // namespace

std::optional<ImageSize> readImageSize(const std::uint8_t* data, std::size_t length) {
    if (!data) return std::nullopt;
    if (auto size = pngSize(data, length)) return size;
    return jpegSize(data, length);
}

bool imageWithinLimits(const std::uint8_t* data, std::size_t length) {
    if (length > kMaxImageBytes) return false;
    auto size = readImageSize(data, length);
    return size && size->width > 0 && size->height > 0 && size->width <= kMaxImageSide &&
           size->height <= kMaxImageSide;
}

}  // namespace engine
