// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-promo-server: the signed list, the images by GET, the catalogue's checks, and the program itself.
#include "ChildProcess.h"
#include "EngineFixture.h"
#include "TestHttpServer.h"

#include "Catalogue.h"
#include "PromoServer.h"
#include "config.h"
#include "engine/net/Digest.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

using namespace engine;
using testing_support::driveUntilIdle;
using ::testing::HasSubstr;

namespace {

const std::string kCatalogue = std::string(BORIN_SOURCE_DIR) + "/tools/promo-catalogue";
// Requests in these tests are signed as md5Hex of the request id followed by this text: "1001" for
// the list, "1000" for an image. The server gets the same text in its constructor, so the game's
// own setting plays no part.
const std::string kSigningText = "a signing text for this test only";

// The shipped demo catalogue served on a free port, with a client to ask it.
class PromoServerTest : public ::testing::Test {
protected:
    // The order matters: the catalogue is loaded first, the server is bound before baseUrl() is
    // needed, and run() starts in its own thread because it does not return until stop(). Tests
    // begin once running() is true. Port 0 asks the system for a free port, so parallel runs do
    // not collide.
    void SetUp() override {
        std::string error;
        auto entries = loadCatalogue(kCatalogue, error);
        ASSERT_TRUE(entries) << error;
        server = std::make_unique<PromoServer>(
            *entries, kSigningText,
            [this](const std::string& line) {
                // The server calls this from its own threads while a test may be reading the
                // lines, so both sides take the mutex.
                std::lock_guard<std::mutex> lock(linesMutex);
                serverLines.push_back(line);
            },
            limits);
        ASSERT_GT(server->bind(0), 0);
        thread = std::thread([this] { server->run(); });
        while (!server->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This also runs when SetUp has stopped early: server is then null, or the thread was not
    // started and is not joinable. A started thread must be joined here, since destroying a
    // joinable std::thread ends the whole process.
    void TearDown() override {
        client.reset();
        if (!server) return;
        server->stop();
        if (thread.joinable()) thread.join();
    }

    // One transfer to its end; the request as it finished.
    std::shared_ptr<const HttpRequest> post(const std::string& path, const HttpForm& form) {
        // Each event overwrites done, so the last one stays. The callback may hold a reference to
        // this local because driveUntilIdle finishes the transfer before the function returns. If
        // no event came the result is null, which is why callers test it before use.
        std::shared_ptr<const HttpRequest> done;
        client->post(server->baseUrl() + path, form, [&](const HttpEvent& e) { done = e.request; });
        EXPECT_TRUE(driveUntilIdle(*client));
        return done;
    }
    // Unlike post, this takes a whole URL, so that a test can follow a link as the server would
    // give it.
    std::shared_ptr<const HttpRequest> get(const std::string& url) {
        std::shared_ptr<const HttpRequest> done;
        client->get(url, [&](const HttpEvent& e) { done = e.request; });
        EXPECT_TRUE(driveUntilIdle(*client));
        return done;
    }
    static nlohmann::json answerOf(const HttpRequest& request) {
        // With exceptions turned off, a body that is not JSON yields a discarded value, which
        // fails is_object() instead of throwing out of the test.
        return nlohmann::json::parse(request.bodyText(), nullptr, false);
    }
    static HttpForm listRequest(const std::string& sig) {
        return {{"reqestId", "1001"}, {"phonemodel", "7659283085"}, {"sig", sig}};
    }
    // The query of an image request as the game builds it: unescaped, each pair ending in "&".
    static std::string imageQuery(const std::string& filename, const std::string& sig) {
        // The filename goes in as it stands, so a name with an ampersand would split into two
        // pairs here just as it does in the game's own query.
        return "?reqestId=1000&phonemodel=7659283085&filename=" + filename + "&sig=" + sig + "&";
    }
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(linesMutex);
        for (const auto& line : serverLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    ConnectionLimits limits;  // set before SetUp by a fixture that needs others
    std::unique_ptr<PromoServer> server;
    std::thread thread;
    std::mutex linesMutex;
    std::vector<std::string> serverLines;
    Trace trace;
    Log log{trace};
    // The initialisers run in the order of declaration: log is built from trace, and the client
    // from both, so the three must keep this order. Destruction runs the other way and takes the
    // client first.
    std::unique_ptr<HttpClient> client = makeHttpClient(log, trace);
};

TEST_F(PromoServerTest, ASignedListRequestGetsTheCatalogueOnBothPaths) {
    for (const std::string path : {"/harbisle/Network.php", "/harbisle/Network_android.php"}) {
        auto done = post(path, listRequest(md5Hex("1001" + kSigningText)));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->statusCode(), 200) << path;
        auto answer = answerOf(*done);
        ASSERT_TRUE(answer.is_object()) << done->bodyText();
        EXPECT_EQ(answer["ret"], 0);
        ASSERT_TRUE(answer["msg"].is_array());
        // Three is the size of the shipped catalogue; the log text below and the program's test at
        // the end depend on the same number.
        ASSERT_EQ(answer["msg"].size(), 3u);
        for (const auto& entry : answer["msg"]) {
            for (const char* key : {"appName", "imgName", "downFileLink", "link_android", "link_ios"})
                EXPECT_TRUE(entry[key].is_string()) << key << " in " << entry.dump();
            // Download links point back at this server, where the image lies under its imgName.
            EXPECT_EQ(entry["downFileLink"], server->baseUrl() + "/harbisle/" + entry["imgName"].get<std::string>());
        }
        // The demo shows the rotation's step over the game's own entry: it comes first.
        EXPECT_EQ(answer["msg"][0]["appName"], Settings{}.PACKAGE_NAME);
    }
    EXPECT_TRUE(logged("reqestId=1001 phonemodel=7659283085: ret 0, 3 entries"));

    // A body far larger than any request the game sends is refused unread, whatever its type.
    httplib::Client raw(server->baseUrl());
    // The plain httplib client is used because this body is not a form. At 102400 bytes it must be
    // over the server's request cap for the 413 to come.
    auto refused = raw.Post("/harbisle/Network.php", std::string(100 * 1024, 'p'), "application/octet-stream");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
}

// A browser lets the page read an answer only when the answer names the page's origin: the one
// origin allowed gets it on the list and on the images; any other origin, or none, gets nothing.
TEST_F(PromoServerTest, AnswersNameOnlyTheAllowedOrigin) {
    const std::string page = "http://127.0.0.1:8123";
    server->allowOrigin(page);
    httplib::Client raw(server->baseUrl());
    const std::string form = "reqestId=1001&phonemodel=7659283085&sig=" + md5Hex("1001" + kSigningText);
    // The second origin differs from the allowed one in its port alone, which is enough to make it
    // another origin. The text "null" is what browsers send for pages without an origin of their
    // own, and the empty string stands for a request with no Origin header.
    for (const std::string& origin : {page, std::string("http://127.0.0.1:9999"), std::string("null"), std::string()}) {
        httplib::Headers headers;
        if (!origin.empty()) headers.emplace("Origin", origin);
        auto list = raw.Post("/harbisle/Network.php", headers, form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(list);
        // The origin does not decide whether the request is served: the list comes back with 200
        // in all four rounds, and just the header differs.
        EXPECT_EQ(list->status, 200);
        auto image = raw.Get("/harbisle/img/penda.png" + imageQuery("penda_en.png", md5Hex("1000" + kSigningText)), headers);
        ASSERT_TRUE(image);
        for (const auto* answer : {&*list, &*image}) {
            EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), origin == page ? page : "") << origin;
            // Vary is expected even when no origin is named, so that a cache does not hand an
            // answer made for one origin to another.
            EXPECT_EQ(answer->get_header_value("Vary"), "Origin");
        }
    }
}

struct BadSignature {
    std::string name;
    HttpForm form;
};

void PrintTo(const BadSignature& c, std::ostream* os) { *os << c.name; }

class PromoServerSignatureTest : public PromoServerTest, public ::testing::WithParamInterface<BadSignature> {};

// A refused signature is reported inside the answer: HTTP still says 200, ret carries 10011 and
// msg is not a list, so a client has to look at ret and not at the status alone.
TEST_P(PromoServerSignatureTest, AnswersRet10011) {
    auto done = post("/harbisle/Network.php", GetParam().form);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->statusCode(), 200);
    auto answer = answerOf(*done);
    EXPECT_EQ(answer["ret"], 10011) << done->bodyText();
    EXPECT_FALSE(answer["msg"].is_array());
    EXPECT_TRUE(logged("sig does not verify, ret 10011"));
}

std::string upperCase(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// OfTheImageRequest holds a correct signature for id 1000 sent with id 1001, so it shows that the
// id is part of what is hashed. UpperCaseHex shows that the digits are compared as lower-case
// text. NoRequestId carries the right signature for 1001 but leaves out the id it belongs to.
INSTANTIATE_TEST_SUITE_P(
    BadSignatures, PromoServerSignatureTest,
    ::testing::Values(
        BadSignature{"Wrong", {{"reqestId", "1001"}, {"phonemodel", ""}, {"sig", "0123456789abcdef0123456789abcdef"}}},
        BadSignature{"Missing", {{"reqestId", "1001"}, {"phonemodel", ""}}},
        BadSignature{"OfTheImageRequest", {{"reqestId", "1001"}, {"sig", md5Hex("1000" + kSigningText)}}},
        BadSignature{"UpperCaseHex", {{"reqestId", "1001"}, {"sig", upperCase(md5Hex("1001" + kSigningText))}}},
        BadSignature{"OtherSigningText", {{"reqestId", "1001"}, {"sig", md5Hex("1001" + Settings{}.HTTP_SIG + "x")}}},
        BadSignature{"NoRequestId", {{"sig", md5Hex("1001" + kSigningText)}}}),
    [](const ::testing::TestParamInfo<BadSignature>& info) { return info.param.name; });

TEST_F(PromoServerTest, ServesImagesByGetInTheDevicesLanguage) {
    // The link is the same for both languages. The filename in the query chooses the picture:
    // penda_en.png gives the file penda.png and penda_cn.png gives penda_cn.png.
    const std::string link = server->baseUrl() + "/harbisle/img/penda.png";
    const std::string sig = md5Hex("1000" + kSigningText);

    auto english = get(link + imageQuery("penda_en.png", sig));
    ASSERT_TRUE(english);
    EXPECT_EQ(english->statusCode(), 200);
    EXPECT_THAT(english->headers(), HasSubstr("Content-Type: image/png"));
    EXPECT_EQ(english->bodyText(), testing_support::readBytes(kCatalogue + "/penda.png"));

    auto chinese = get(link + imageQuery("penda_cn.png", sig));
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese->bodyText(), testing_support::readBytes(kCatalogue + "/penda_cn.png"));
    // Without this check, two equal files in the catalogue would let a server that ignores the
    // language pass.
    EXPECT_NE(chinese->bodyText(), english->bodyText());
    EXPECT_TRUE(logged("GET /harbisle/img/penda.png filename=penda_cn.png: sent penda_cn.png"));

    // A bad signature and a path outside the catalogue get no image.
    EXPECT_EQ(get(link + imageQuery("penda_en.png", "bad"))->statusCode(), 403);
    EXPECT_EQ(get(server->baseUrl() + "/harbisle/img/other.png" + imageQuery("other_en.png", sig))->statusCode(), 404);
    // The encoded dots stand for "..", and catalogue.json does exist in the catalogue folder, so
    // the 404 shows that a valid signature does not open files that are not listed as images.
    EXPECT_EQ(get(server->baseUrl() + "/harbisle/%2e%2e/catalogue.json" + imageQuery("x_en.json", sig))->statusCode(), 404);
}

// --- The catalogue: every fault is named, and nothing outside the folder can become an image. ---

struct BrokenCatalogue {
    std::string name;
    std::string json;
    // Part of the expected error text, enough to tell which rule refused the catalogue.
    std::string complaint;
};

void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }

class CatalogueTest : public ::testing::TestWithParam<BrokenCatalogue> {};

// One whole entry, and its members without the closing brace, for cases that add or take away.
const std::string kEntry = R"({"appName":"a.b","imgName":"img/a.png","image":"a.png","link_android":"x","link_ios":"y"})";
// The values are pasted in without escaping, so a quote or backslash in them would break the JSON.
// The empty links are accepted as text, which leaves the image or its name as the one fault.
std::string entryWith(const std::string& imgName, const std::string& image) {
    return R"({"appName":"a.b","imgName":")" + imgName + R"(","image":")" + image + R"(","link_android":"","link_ios":""})";
}

TEST_P(CatalogueTest, RefusesWithAReason) {
    testing_support::TempDir temp;
    const std::string& dir = temp.path();
    // The content is not a real picture, and the first entry of ImageMissing still passes with it:
    // loading does not check the image format. That file has to exist so that the other cases fail
    // for their own reason.
    testing_support::writeBytes(dir + "a.png", "picture");
    testing_support::writeBytes(dir + "catalogue.json", GetParam().json);
    std::string error;
    EXPECT_FALSE(loadCatalogue(dir, error));
    EXPECT_THAT(error, HasSubstr(GetParam().complaint));
}

// Entries are numbered from 1 in the messages. Missing writes an empty catalogue.json.
// MemberNotText cuts the closing brace off kEntry and appends "image_cn":7, which shows that this
// member, though it may be left out, must be text when present. ImageOutsideTheFolder faults the
// file to read, while ImgNameClimbsOut has a good file and faults the name it is served under.
INSTANTIATE_TEST_SUITE_P(
    Faults, CatalogueTest,
    ::testing::Values(
        BrokenCatalogue{"Missing", "", "not a JSON list"},
        BrokenCatalogue{"NotJson", "[{", "not a JSON list"},
        BrokenCatalogue{"AnObject", kEntry, "not a JSON list"},
        BrokenCatalogue{"EntryNotAnObject", R"(["a.png"])", "entry 1 needs"},
        BrokenCatalogue{"MemberMissing", R"([{"appName":"a","imgName":"img/a.png","image":"a.png"}])", "entry 1 needs"},
        BrokenCatalogue{"MemberNotText", "[" + kEntry.substr(0, kEntry.size() - 1) + R"(,"image_cn":7}])", "entry 1 needs"},
        BrokenCatalogue{"ImageMissing", "[" + kEntry + "," + entryWith("img/c.png", "c.png") + "]",
                        "entry 2: no image file \"c.png\""},
        BrokenCatalogue{"ImageOutsideTheFolder", "[" + entryWith("img/a.png", "../a.png") + "]",
                        "no image file \"../a.png\""},
        BrokenCatalogue{"ImgNameClimbsOut", "[" + entryWith("img/../a.png", "a.png") + "]", "may hold only"},
        BrokenCatalogue{"ImgNameWithASpace", "[" + entryWith("img/a b.png", "a.png") + "]", "may hold only"}),
    [](const ::testing::TestParamInfo<BrokenCatalogue>& info) { return info.param.name; });

TEST(DemoCatalogue, HoldsThreeEntriesEachWithAChineseCard) {
    std::string error;
    auto entries = loadCatalogue(kCatalogue, error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 3u);
    for (const auto& e : *entries) EXPECT_FALSE(e.imageCn.empty()) << e.appName;
}

// --- The program: listens where it says, and stops cleanly on SIGTERM. ---

// Clients that hold connections open: with tight limits, so the test takes a few seconds.
class HostileClientTest : public PromoServerTest {
protected:
    // The limits must be set before the base SetUp runs, because that is where they are handed to
    // the server's constructor.
    void SetUp() override {
        limits.requestDeadline = std::chrono::milliseconds(1000);
        limits.maxConnections = 16;
        PromoServerTest::SetUp();
    }
    // A connected socket to the server, or -1.
    int connectToServer() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // baseUrl() ends in the port, so everything after the last colon is the number; htons puts
        // it into network byte order.
        address.sin_port = htons(static_cast<uint16_t>(std::stoi(server->baseUrl().substr(server->baseUrl().rfind(':') + 1))));
        // On success the caller owns the descriptor and has to close it; on a failed connect it is
        // closed here, so -1 leaves nothing open.
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
};

// Each slow client sends its request a byte every 100 ms, under any per-read time-out, and comes
// back when it is cut off. Forty of them, more than any fixed pool of workers: a signed request
// still gets its answer at once, open connections stay at the cap, and the slow ones are closed.
TEST_F(HostileClientTest, SlowClientsCannotStarveASignedRequest) {
    std::atomic<bool> stop{false};
    std::atomic<int> cutOff{0};
    std::vector<std::thread> slow;
    // The request is 76 bytes long. At one byte every 100 ms it would take more than seven
    // seconds, while the deadline is one second, so a slow client is cut off after about ten bytes
    // at the latest.
    const std::string request = "POST /harbisle/Network.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n";
    for (int i = 0; i < 40; ++i) {
        slow.emplace_back([&] {
            while (!stop) {
                int fd = connectToServer();
                // The index wraps to the start of the request, so a client goes on sending until
                // it is cut off or the test stops.
                for (size_t sent = 0; fd >= 0 && !stop; sent = (sent + 1) % request.size()) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an error return;
                    // otherwise SIGPIPE would end the test program.
                    if (::send(fd, &request[sent], 1, MSG_NOSIGNAL) != 1) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                if (fd >= 0) ::close(fd);
                // A connection closed because the test is ending does not count, so the total
                // speaks of what happened while the server was under load.
                if (!stop) ++cutOff;
            }
        });
    }
    // This gives the forty clients time to take up the sixteen connections before the signed
    // request is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    httplib::Client honest(server->baseUrl());
    // The time-outs turn starvation into a failed assertion instead of a test that hangs.
    honest.set_connection_timeout(2);
    honest.set_read_timeout(3);
    size_t mostOpen = 0;
    // Three rounds with pauses of half a second span more than the one-second deadline, so slow
    // clients are being cut off and coming back while the signed requests run.
    for (int round = 0; round < 3; ++round) {
        auto res = honest.Post("/harbisle/Network.php",
                               "reqestId=1001&phonemodel=7659283085&sig=" + md5Hex("1001" + kSigningText),
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << "no answer within 3 s: " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(nlohmann::json::parse(res->body)["ret"], 0);
        mostOpen = std::max(mostOpen, server->openConnections());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_LE(mostOpen, limits.maxConnections);
    EXPECT_GT(cutOff.load(), 0) << "slow clients are closed, at the cap or at the deadline";
    // The flag must be set before the joins, as the clients loop until they see it; each looks
    // again after its 100 ms sleep.
    stop = true;
    for (auto& t : slow) t.join();
}

// A request that trickles in is closed at its deadline, however often a byte comes.
TEST_F(HostileClientTest, ATricklingRequestIsClosedAtItsDeadline) {
    int fd = connectToServer();
    ASSERT_GE(fd, 0);
    // There is no blank line at the end, so the head stays unfinished however often the text is
    // repeated.
    const std::string request = "POST /harbisle/Network.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + std::chrono::seconds(6);
    char byte;
    for (size_t at = 0; std::chrono::steady_clock::now() < giveUp; at = (at + 1) % request.size()) {
        // Either sign of a closed connection ends the loop: send fails, or recv returns 0.
        // MSG_DONTWAIT makes recv return -1 at once while the connection is open and has nothing
        // to read, and the trickle goes on.
        if (::send(fd, &request[at], 1, MSG_NOSIGNAL) != 1 || ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(fd);
    EXPECT_LT(std::chrono::steady_clock::now(), giveUp) << "still open after 6 s";
    // The log line is written on a server thread and may come after the close is seen here, so it
    // is given up to about one second.
    for (int i = 0; i < 100 && !logged("sent no whole request"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(logged("sent no whole request within 1000 ms"));
}

// A chunked POST that never ends is cut at the request cap instead of being read for ever.
TEST_F(HostileClientTest, AnEndlessChunkedPostIsCutAtTheCap) {
    int fd = connectToServer();
    ASSERT_GE(fd, 0);
    const std::string head =
        "POST /harbisle/Network.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    // Chunk sizes are written in hexadecimal: "2000" announces the 8192 bytes that follow. The
    // zero-size chunk that would end the body is not sent.
    const std::string chunk = "2000\r\n" + std::string(0x2000, 'x') + "\r\n";
    size_t sent = 0;
    // 256 MiB, a bound that ends the test if the server goes on reading.
    const size_t giveUp = 256u << 20;
    while (sent < giveUp) {
        // The send blocks while the buffers are full and fails once the server has closed the
        // connection. Bytes held in the buffers count as sent, so the total can exceed what the
        // server read, and the check below compares it with giveUp and not with the cap.
        ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
    EXPECT_LT(sent, giveUp) << "the server kept reading";
    for (int i = 0; i < 100 && !logged("sent a request over"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(logged("sent a request over " + std::to_string(limits.maxRequestBytes) + " bytes"));
}

// A request httplib cannot parse leaves it nothing of its method and path: the log line shows what
// its first line held, escaped and cut short.
struct Unparsable {
    std::string name;
    std::string request;
    std::string logged;  // the whole line, or its beginning when it ends in "…"
};

void PrintTo(const Unparsable& c, std::ostream* os) { *os << c.name; }

class UnparsableRequests : public HostileClientTest, public ::testing::WithParamInterface<Unparsable> {};

TEST_P(UnparsableRequests, AreLoggedWithWhatTheyHeld) {
    const Unparsable& c = GetParam();
    int fd = connectToServer();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.request.size()));
    ::shutdown(fd, SHUT_WR);
    char answer[4096];
    // Reading until the server closes makes sure that the exchange is over before the socket is
    // closed on this side.
    while (::recv(fd, answer, sizeof answer, 0) > 0) {
    }
    ::close(fd);
    // The ellipsis character takes three bytes in UTF-8, hence the 3. It is different from the
    // three dots that the server itself writes where it cuts a text.
    bool prefix = c.logged.size() >= 3 && c.logged.compare(c.logged.size() - 3, 3, "…") == 0;
    const std::string head = prefix ? c.logged.substr(0, c.logged.size() - 3) : c.logged;
    auto matches = [&](const std::string& l) { return prefix ? l.rfind(head, 0) == 0 : l == head; };
    // This takes the lock and gives it back on each call, so the server can add lines between the
    // tries of the loop below.
    auto found = [&] {
        std::lock_guard<std::mutex> lock(linesMutex);
        return std::any_of(serverLines.begin(), serverLines.end(), matches);
    };
    for (int i = 0; i < 200 && !found(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(found()) << ::testing::PrintToString(serverLines);
    // The lock is taken after the last call to found(), because std::mutex cannot be locked twice
    // by the same thread.
    std::lock_guard<std::mutex> lock(linesMutex);
    for (const auto& line : serverLines) EXPECT_LT(line.size(), 300u) << line;
}

// A method is cut at 16 bytes and a path at 160: the slash and 159 letters remain, and the full
// length, 301, follows in brackets. Control bytes and bytes that are not UTF-8 appear as \x and
// two digits, and the version is left out. In ControlBytes the literal is split after \x07 because
// the compiler would otherwise take the b as another hex digit. PathOverTheUriLimit leaves the
// byte count open and compares the beginning.
INSTANTIATE_TEST_SUITE_P(
    Requests, UnparsableRequests,
    ::testing::Values(
        Unparsable{"UnknownMethod", "BREW /pot HTTP/1.1\r\n\r\n", "a request it cannot parse: BREW /pot: 400"},
        Unparsable{"UnknownVersion", "GET /harbisle/x HTTP/9.9\r\n\r\n", "a request it cannot parse: GET /harbisle/x: 400"},
        Unparsable{"NoSpaces", "garbage\r\n\r\n", "a request it cannot parse: garbage: 400"},
        Unparsable{"ControlBytes", "G\x1b[2JET /a\x07" "b HTTP/1.1 x\r\n\r\n",
                   "a request it cannot parse: G\\x1b[2JET /a\\x07b: 400"},
        Unparsable{"NotUtf8", "\xff\xfe /\xc0 HTTP\r\n\r\n", "a request it cannot parse: \\xff\\xfe /\\xc0: 400"},
        Unparsable{"LongPath", "GET /" + std::string(300, 'a') + " HTTP/2\r\n\r\n",
                   "a request it cannot parse: GET /" + std::string(159, 'a') + "... (301 bytes): 400"},
        Unparsable{"LongMethod", std::string(40, 'M') + " /x HTTP/1.1\r\n\r\n",
                   "a request it cannot parse: " + std::string(16, 'M') + "... (40 bytes) /x: 400"},
        // Too long for httplib to read at all: what the head held is shown, cut the same way.
        Unparsable{"PathOverTheUriLimit", "GET /" + std::string(9000, 'b') + " HTTP/1.1\r\n\r\n",
                   "a request it cannot parse: GET /" + std::string(159, 'b') + "... (…"}),
    [](const auto& info) { return info.param.name; });

// Nothing accepts while the test connects: a burst as large as the connection limit must find room
// in the listen queue, each handshake done at once instead of after a dropped first try.
TEST(PromoServerQueue, HoldsABurstAsLargeAsTheConnectionLimit) {
    std::string error;
    auto entries = loadCatalogue(kCatalogue, error);
    ASSERT_TRUE(entries) << error;
    ConnectionLimits limits;
    limits.maxConnections = 100;
    PromoServer server(*entries, kSigningText, [](const std::string&) {}, limits);
    // The server listens from here on although run() has not been called, so the system completes
    // handshakes and keeps the connections in the queue.
    const int port = server.bind(0);
    ASSERT_GT(port, 0);

    std::vector<pollfd> sockets;
    for (size_t i = 0; i < limits.maxConnections; ++i) {
        // Non-blocking sockets let all the connects start at once; blocking ones would wait for
        // each handshake in turn, and there would be no burst.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        int got = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // EINPROGRESS is the normal answer of a non-blocking connect that is still under way.
        ASSERT_TRUE(got == 0 || errno == EINPROGRESS) << std::strerror(errno);
        // POLLOUT is what to wait for, since a socket becomes writable when its connect completes.
        sockets.push_back({fd, POLLOUT, 0});
    }
    // A dropped handshake is tried again after a second; well before that, all must be through.
    size_t connected = 0;
    // The limit lies under the one second after which a dropped first try is repeated, so a
    // connection that needed the repeat is not counted.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (connected < sockets.size() && std::chrono::steady_clock::now() < giveUp) {
        std::vector<pollfd> waiting;
        // A socket that is through has events set to 0 and is left out; otherwise it would make
        // poll return at once each time and the loop would spin.
        for (const pollfd& p : sockets)
            if (p.events) waiting.push_back(p);
        ::poll(waiting.data(), waiting.size(), 50);
        // The count starts again in each pass because the inner loop visits all sockets, including
        // those that were through before.
        connected = 0;
        for (pollfd& p : sockets) {
            for (const pollfd& w : waiting)
                if (w.fd == p.fd && (w.revents & POLLOUT)) p.events = 0;
            connected += p.events == 0;
        }
    }
    EXPECT_EQ(connected, sockets.size());
    for (const pollfd& p : sockets) ::close(p.fd);

    // run() starts after the count is done and the sockets are closed, so no accepting thread can
    // have helped to empty the queue.
    std::thread serving([&server] { server.run(); });
    while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    serving.join();
}

TEST(PromoServerProgram, ServesUntilSigterm) {
    // The program's messages are read from its standard error, which is why that descriptor is the
    // one piped.
    testing_support::Child child = testing_support::spawnPiped(
        {PROMO_SERVER_EXE, "--port", "0", "--catalogue", kCatalogue, "--sig", kSigningText}, STDERR_FILENO);
    ASSERT_GE(child.output, 0);
    const pid_t pid = child.pid;
    // From here the stream owns the descriptor, and fclose below closes it.
    FILE* out = fdopen(child.output, "r");

    char line[512] = {};
    // Waiting for this line also waits for the program to be ready, and it is the sole source of
    // the port, since --port 0 leaves the choice to the system.
    ASSERT_TRUE(std::fgets(line, sizeof line, out));
    std::string first = line;
    EXPECT_THAT(first, HasSubstr("borin-promo-server: serving 3 entries from " + kCatalogue + " on http://127.0.0.1:"));
    // The last colon stands before the port, and stoi stops at the line's end.
    int port = std::stoi(first.substr(first.rfind(':') + 1));

    Trace trace;
    Log log{trace};
    auto client = makeHttpClient(log, trace);
    std::string answer;
    client->post("http://127.0.0.1:" + std::to_string(port) + "/harbisle/Network.php",
                {{"reqestId", "1001"}, {"phonemodel", ""}, {"sig", md5Hex("1001" + kSigningText)}},
                [&](const HttpEvent& e) { answer = e.request->bodyText(); });
    EXPECT_TRUE(driveUntilIdle(*client));
    EXPECT_THAT(answer, HasSubstr("\"ret\":0"));

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Both parts are needed: a process ended by the signal itself would not have exited normally,
    // and here it must handle SIGTERM and return 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string rest;
    while (std::fgets(line, sizeof line, out)) rest += line;
    std::fclose(out);
    // The rest is read after the program has ended, so fgets reaches the end of the pipe and the
    // text includes the last line.
    EXPECT_THAT(rest, HasSubstr("ret 0, 3 entries"));
    EXPECT_THAT(rest, HasSubstr("stopping on SIGTERM"));
}

}  // namespace
