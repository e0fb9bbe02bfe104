// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The size a picture's header claims, read without decoding it.
#include "engine/render/ImageHeader.h"

#include "PngBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes png(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
    return b;
}

// SOI, an APP0 segment to step over, then a baseline frame header.
Bytes jpeg(std::uint16_t w, std::uint16_t h) {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC0, 0, 11, 8,
            std::uint8_t(h >> 8), std::uint8_t(h), std::uint8_t(w >> 8), std::uint8_t(w), 1, 1, 0x11, 0};
}

struct Case {
    std::string name;
    Bytes bytes;
    bool readable;
    std::uint32_t width, height;
    bool withinLimits;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ImageHeaderTest : public testing::TestWithParam<Case> {};

TEST_P(ImageHeaderTest, ReadsTheClaimedSize) {
    const Case& c = GetParam();
    auto size = engine::readImageSize(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(size.has_value(), c.readable);
    if (size) {
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    EXPECT_EQ(engine::headerProblem(c.bytes.data(), c.bytes.size()).empty(), c.withinLimits);
}

Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageHeaderTest,
    testing::Values(
        Case{"png", png(640, 1136), true, 640, 1136, true},
        Case{"png_at_the_limit", png(4096, 4096), true, 4096, 4096, true},
        Case{"png_too_wide", png(4097, 10), true, 4097, 10, false},
        Case{"png_claims_100000", png(100000, 100000), true, 100000, 100000, false},
        Case{"png_zero_width", png(0, 10), true, 0, 10, false},
        Case{"png_cut_in_the_header", cut(png(10, 10), 20), false, 0, 0, false},
        Case{"jpeg", jpeg(320, 568), true, 320, 568, true},
        Case{"jpeg_claims_60000", jpeg(60000, 60000), true, 60000, 60000, false},
        Case{"jpeg_cut_in_the_frame_header", cut(jpeg(10, 10), 14), false, 0, 0, false},
        Case{"jpeg_scan_before_frame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0, 0}, false, 0, 0, false},
        Case{"jpeg_bad_segment_length", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0, 0, 0, 0}, false, 0, 0, false},
        Case{"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0, 0, false},
        Case{"empty", Bytes{}, false, 0, 0, false}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ImageHeaderLimits, RefusesAFileOverTheByteCap) {
    Bytes big = png(16, 16);
    big.resize(engine::kMaxImageBytes + 1);
    EXPECT_NE(engine::headerProblem(big.data(), big.size()), "");
}

// The whole check: a PNG's image data may inflate to what its header implies and not a byte more,
// and a JPEG may have so many scans and no more.
struct DataCase {
    std::string name;
    std::string file;
    std::string problem;  // a part of the reason, or "" when the picture passes
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class PictureProblemTest : public testing::TestWithParam<DataCase> {};

TEST_P(PictureProblemTest, AsksNoMoreWorkThanTheHeaderImplies) {
    const DataCase& c = GetParam();
    std::string problem = engine::pictureProblem(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
    if (c.problem.empty()) EXPECT_EQ(problem, "");
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

using testing_support::pngInflatingTo;
using testing_support::rgbaDataBytes;

// A JPEG of `scans` scans, each with entropy-coded data holding a stuffed FF 00 and a restart
// marker, which are no segments.
std::string jpegWithScans(int scans) {
    Bytes b = jpeg(64, 64);
    for (int i = 0; i < scans; ++i)
        b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 0x12, 0xFF, 0x00, 0xDA, 0xFF, 0xD3, 0x34});
    b.insert(b.end(), {0xFF, 0xD9});
    return std::string(b.begin(), b.end());
}

INSTANTIATE_TEST_SUITE_P(
    Data, PictureProblemTest,
    testing::Values(
        DataCase{"exact", pngInflatingTo(300, 200, rgbaDataBytes(300, 200)), ""},
        DataCase{"short_is_the_decoders_to_report", pngInflatingTo(300, 200, 100), ""},
        DataCase{"one_byte_past", pngInflatingTo(300, 200, rgbaDataBytes(300, 200) + 1), "inflates past the 240200 bytes"},
        // 4096 x 4096 in a small file whose data would inflate to 256 MiB.
        DataCase{"bomb", pngInflatingTo(4096, 4096, 256ull << 20), "inflates past"},
        // Grey, one byte a pixel: w + 1 bytes a row.
        DataCase{"grey_exact", pngInflatingTo(100, 50, 50 * 101, 0), ""},
        DataCase{"grey_past", pngInflatingTo(100, 50, 50 * 101 + 1, 0), "inflates past"},
        // Interlaced 8 x 8 RGBA: seven passes of 1x1, 1x1, 2x1, 2x2, 4x2, 4x4, 8x4 pixels, a filter byte a row.
        DataCase{"interlaced_exact", pngInflatingTo(8, 8, 2 * 5 + 9 + 2 * 9 + 2 * 17 + 4 * 17 + 4 * 33, 6, 1), ""},
        DataCase{"interlaced_past", pngInflatingTo(8, 8, 2 * 5 + 9 + 2 * 9 + 2 * 17 + 4 * 17 + 4 * 33 + 1, 6, 1),
                 "inflates past"},
        DataCase{"bad_colour_type", pngInflatingTo(10, 10, 10, 5), "no valid pixel layout"},
        DataCase{"over_the_side", pngInflatingTo(4097, 1, 10), "4097x1"},
        DataCase{"jpeg_progressive", jpegWithScans(10), ""},
        DataCase{"jpeg_at_the_scan_limit", jpegWithScans(engine::kMaxJpegScans), ""},
        DataCase{"jpeg_one_scan_past", jpegWithScans(engine::kMaxJpegScans + 1), "more than 100 scans"},
        DataCase{"jpeg_cut_in_a_scan", jpegWithScans(3).substr(0, 40), ""},
        DataCase{"text", "hello", "not a PNG or JPEG"}),
    [](const testing::TestParamInfo<DataCase>& info) { return info.param.name; });

}  // namespace
