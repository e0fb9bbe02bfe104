// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion's image cache on its own: the local file names it makes and refuses, and the
// downloads it keeps, against a promotion service on 127.0.0.1.
#include "PromoService.h"

#include "app/promotion/PromoImageCache.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace testing_support;

namespace {

struct NameCase {
    std::string imagePath;
    bool chinese;
    std::optional<std::string> name;
    bool usable;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.imagePath << (c.chinese ? " (cn)" : ""); }

class LocalFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocalFileNames, AreMadeFromThePathAndRefusedWhenTheyCouldLeaveTheCache) {
    const NameCase& c = GetParam();
    std::optional<std::string> name = PromoImageCache::localFileName(c.imagePath, c.chinese);
    EXPECT_EQ(name, c.name);
    if (name) {
        EXPECT_EQ(PromoImageCache::isUsableFileName(*name), c.usable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LocalFileNames,
    ::testing::Values(NameCase{"img/foo.png", false, "foo_en.png", true}, NameCase{"img/foo.png", true, "foo_cn.png", true},
                      // A slash in the first place is passed over; all after the first dot stays.
                      NameCase{"/promo/abc.big.jpg", false, "abc_en.big.jpg", true},
                      NameCase{"a/b/c.png", false, "b/c_en.png", false}, NameCase{"/a.png", false, std::nullopt, false},
                      NameCase{"img", false, std::nullopt, false},
                      NameCase{"x/../../evil.png", false, "_en../../evil.png", false},
                      NameCase{"img/a\\b.png", false, "a\\b_en.png", false},
                      NameCase{"img/a\nb.png", false, "a\nb_en.png", false},
                      NameCase{"img/a\x7f.png", false, "a\x7f_en.png", false}));

TEST(LocalFileNames, TheDirectoryNamesThemselvesAreRefused) {
    EXPECT_FALSE(PromoImageCache::isUsableFileName("."));
    EXPECT_FALSE(PromoImageCache::isUsableFileName(".."));
    EXPECT_TRUE(PromoImageCache::isUsableFileName("..._en.png"));
}

// One download as the service answers it: what is cached, and whether the completion runs.
struct DownloadCase {
    std::string name;
    int status;
    std::function<std::string()> body;
    bool cached;
    int completions;
    size_t downloads;  // with three downloads allowed
    std::string logged;  // the beginning of a line the download leaves, or ""
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class CachedDownloads : public EngineFixture, public ::testing::WithParamInterface<DownloadCase> {};
using CachedDownloadsAlone = EngineFixture;

TEST_P(CachedDownloads, KeepOnlyPicturesTheGameWouldDecode) {
    const DownloadCase& c = GetParam();
    PromoService service;
    service.serveImage(c.status, c.body());
    PromoRequests requests(eng->log(), eng->http(), "signing text", "");
    PromoImageCache cache(*eng, requests);

    int completions = 0;
    cache.getFile(service.server.url("/img/a"), "a_en.png", 3, [&completions](int) { ++completions; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((eng->http().inFlight() > 0 || eng->background().underWay() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runFrames(2);

    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(service.downloads(), c.downloads);
    EXPECT_EQ(cache.holds(cache.pathOf("a_en.png")), c.cached);
    EXPECT_EQ(std::filesystem::exists(dataDir + "a_en.png"), c.cached);
    if (!c.logged.empty()) {
        EXPECT_THAT(logLines, ::testing::Contains(::testing::StartsWith(c.logged)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CachedDownloads,
    ::testing::Values(DownloadCase{"Picture", 200, [] { return pngOfSize(3000); }, true, 1, 1, ""},
                      DownloadCase{"NotAPicture", 200, [] { return std::string(3000, 'x'); }, false, 1, 1,
                                   "promotion image a_en.png refused: "},
                      DownloadCase{"TooSmallForAPicture", 200, [] { return std::string(300, 'x'); }, false, 1, 1,
                                   std::string(300, 'x')},
                      // Repeated within the downloads allowed; the completion never runs.
                      DownloadCase{"Status500", 500, [] { return std::string(); }, false, 0, 3,
                                   "REQUEST - getResponseStatusCode() = 500"}),
    [](const auto& info) { return info.param.name; });

// The repeats a download makes within what it is allowed are handed back with the completion, for
// the rotation to count against its own bound.
TEST_F(CachedDownloadsAlone, HandTheirCountBackWithTheCompletion) {
    PromoService service;
    auto served = std::make_shared<std::atomic<int>>(0);
    const std::string picture = pngOfSize(3000);
    service.serveImage([served, picture](const httplib::Request&, httplib::Response& res) {
        res.status = (*served)++ < 2 ? 500 : 200;
        res.set_content(picture, "image/png");
    });
    PromoRequests requests(eng->log(), eng->http(), "signing text", "");
    PromoImageCache cache(*eng, requests);
    std::vector<int> made;
    cache.getFile(service.server.url("/img/a"), "a_en.png", 5, [&made](int n) { made.push_back(n); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (made.empty() && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(made, ::testing::ElementsAre(3));
    EXPECT_EQ(service.downloads(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "a_en.png"));
}

}  // namespace
