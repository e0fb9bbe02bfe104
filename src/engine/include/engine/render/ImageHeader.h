// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The pixel size of a PNG or JPEG read from its header, so a picture can be refused before decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Largest picture the game decodes, and the largest file it reads as one.
constexpr std::uint32_t kMaxImageSide = 4096;
constexpr std::size_t kMaxImageBytes = 8u << 20;
// Most scans a JPEG may have. A progressive encoder writes about ten for a colour picture.
constexpr int kMaxJpegScans = 100;

// The size a PNG's IHDR or a JPEG's first frame header claims; nullopt for anything else or a
// header cut short.
std::optional<ImageSize> readImageSize(const std::uint8_t* data, std::size_t length);

// Why the header alone refuses the bytes, or "" when it does not: not a PNG or JPEG, or over the
// limits above.
std::string headerProblem(const std::uint8_t* data, std::size_t length);

// Why the bytes are no picture the game may decode, or "" when they are one: what headerProblem
// refuses, a PNG whose compressed image data inflates past the pixels its
// header names (a small file asking for gigabytes of work), or a JPEG of more scans than
// kMaxJpegScans (the same for a progressive one). The inflating stops as soon as it runs past,
// so the check costs at most one decode of a picture of the size the header claims.
std::string pictureProblem(const std::uint8_t* data, std::size_t length);

}  // namespace engine
