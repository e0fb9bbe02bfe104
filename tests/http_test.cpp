// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine's HTTP client against real servers on 127.0.0.1: round trips, event order, the faults
// a hostile or broken peer can cause, and shutdown with transfers in flight.
#include "EngineFixture.h"
#include "TestHttpServer.h"

#include "engine/run/ErrorReport.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include <curl/curl.h>
#include <gmock/gmock.h>

using namespace engine;
using testing_support::driveUntilIdle;
using testing_support::SilentPeer;
using testing_support::TestHttpServer;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

namespace {

// What a handler saw of one event, copied at the time it ran.
struct Seen {
    std::string name;
    long status;
    std::size_t received;
    int errorCode;
};

// Public, so the fault table's cases can set the peer and the limits up.
class HttpClientTest : public ::testing::Test {
public:
    // Made on first use, so a test can set its limits first.
    HttpClient& client() {
        if (!client_) client_ = makeHttpClient(log, trace, limits);
        return *client_;
    }
    HttpHandler recorder() {
        return [this](const HttpEvent& e) {
            seen.push_back({e.name, e.request->statusCode(), e.request->received(), e.request->errorCode()});
            last = e.request;
        };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.name);
        return out;
    }
    // The last event's name; every progress event before it.
    void expectOnlyProgressThen(const std::string& final) {
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().name, final);
        for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i].name, "progress") << i;
    }

    testing_support::TracedFolder traced;
    TestHttpServer server;  // declared before the client: outlives it, and serves its connections
    std::string dir = traced.dir();
    Trace& trace = traced.trace;
    Log& log = traced.log;
    std::vector<std::string>& logLines = traced.lines;
    HttpLimits limits;
    std::vector<Seen> seen;
    std::shared_ptr<const HttpRequest> last;
    std::unique_ptr<SilentPeer> silent;  // a peer httplib cannot play, when a case needs one

private:
    std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientTest, GetDeliversStatusHeadersAndBody) {
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Borin", "yes");
        res.set_content("hello world", "text/plain");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"ret\":0}", "application/json");
    });
    server.start();

    client().get(server.url("/hello"), recorder());
    EXPECT_EQ(client().inFlight(), 1u);
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->method(), HttpRequest::Method::Get);
    EXPECT_EQ(last->url(), server.url("/hello"));
    EXPECT_EQ(last->statusCode(), 200);
    EXPECT_EQ(last->errorCode(), 0);
    EXPECT_THAT(last->headers(), HasSubstr("X-Borin: yes"));
    EXPECT_EQ(last->headers().rfind("HTTP/1.1 200", 0), 0u) << last->headers();
    EXPECT_EQ(last->bodyText(), "hello world");
    EXPECT_EQ(last->bodyLength(), 11u);
    EXPECT_EQ(last->expectedLength(), 11u);

    // Any status is a response: the caller decides what a 404 means.
    seen.clear();
    client().get(server.url("/missing"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->statusCode(), 404);
    EXPECT_EQ(last->bodyText(), "{\"ret\":0}");
}

TEST_F(HttpClientTest, PostSendsFormFieldsEscaped) {
    std::string contentType, rawBody, decoded;
    server.routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        contentType = req.get_header_value("Content-Type");
        rawBody = req.body;
        decoded = req.get_param_value("name") + "|" + req.get_param_value("sig") + "|" +
                  req.get_param_value("empty");
        res.set_content("{\"ret\":0,\"msg\":[]}", "application/json");
    });
    server.start();

    client().post(server.url("/form"), {{"name", "a b&c=d/\xc3\xa9+%"}, {"sig", "0af3-._~"}, {"empty", ""}}, recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->method(), HttpRequest::Method::Post);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(rawBody, "name=a%20b%26c%3Dd%2F%C3%A9%2B%25&sig=0af3-._~&empty=");
    EXPECT_EQ(decoded, "a b&c=d/\xc3\xa9+%|0af3-._~|");
    EXPECT_EQ(last->bodyText(), "{\"ret\":0,\"msg\":[]}");
}

// A JSON body larger than a form server reads goes whole, as JSON, and no redirect takes it elsewhere.
TEST_F(HttpClientTest, PostJsonSendsTheBodyAsItIs) {
    std::string contentType, rawBody;
    server.routes().Post("/runs", [&](const httplib::Request& req, httplib::Response& res) {
        contentType = req.get_header_value("Content-Type");
        rawBody = req.body;
        res.status = 201;
        res.set_content("{}", "application/json");
    });
    server.routes().Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/runs", 307); });
    server.start();

    const std::string json = "{\"steps\":[" + std::string(64 * 1024, ' ') + "],\"name\":\"a&b=c\"}";
    client().postJson(server.url("/runs"), json, recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->statusCode(), 201);
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(rawBody, json);

    rawBody.clear();
    client().postJson(server.url("/moved"), json, recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    EXPECT_EQ(last->statusCode(), 307);
    EXPECT_TRUE(rawBody.empty());
}

// A query built unescaped may hold spaces: they travel as %20, and the server reads them back.
TEST_F(HttpClientTest, SpacesInAUrlTravelEncoded) {
    std::string target, filename;
    server.routes().Get("/get file", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        filename = req.get_param_value("filename");
        res.set_content("ok", "text/plain");
    });
    server.start();

    client().get(server.url("/get file?filename=my file & more.png&"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->url(), server.url("/get file?filename=my file & more.png&"));
    EXPECT_EQ(target, "/get%20file?filename=my%20file%20&%20more.png&");
    EXPECT_EQ(filename, "my file ");
}

TEST_F(HttpClientTest, EveryStartIsTraced) {
    server.routes().Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    server.routes().Post("/b", [](const httplib::Request&, httplib::Response& res) { res.set_content("b", "text/plain"); });
    server.start();

    client().get(server.url("/a"), nullptr);
    client().post(server.url("/b"), {{"k", "v"}}, nullptr);
    client().get("file:///etc/passwd", nullptr);
    ASSERT_TRUE(driveUntilIdle(client()));
    auto lines = traced.events("http");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["method"], "GET");
    EXPECT_EQ(lines[0]["url"], server.url("/a"));
    EXPECT_EQ(lines[1]["method"], "POST");
    EXPECT_EQ(lines[1]["url"], server.url("/b"));
    EXPECT_EQ(lines[2]["url"], "file:///etc/passwd");
}

// A body sent in pieces with pauses: several progress events, counts rising, then one completion.
TEST_F(HttpClientTest, ProgressEventsComeInOrderBeforeTheCompletion) {
    const std::string piece(4096, 'x');
    const int pieces = 8;
    server.routes().Get("/pieces", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(piece.size() * pieces, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                     sink.write(piece.data(), piece.size());
                                     (void)offset;
                                     return true;
                                 });
    });
    server.start();

    client().get(server.url("/pieces"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_GE(seen.size(), 3u) << "the pieces should arrive over several deliveries";
    // Each progress event reports new bytes; the completion may come with none.
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i].received, seen[i - 1].received) << i;
    EXPECT_EQ(seen.back().received, piece.size() * pieces);
    EXPECT_EQ(last->expectedLength(), piece.size() * pieces);
    EXPECT_EQ(seen.back().status, 200);
    // Nothing comes after the completion.
    client().deliverEvents();
    EXPECT_EQ(seen.back().name, "completed");
}

TEST_F(HttpClientTest, FollowsUpToThreeRedirects) {
    server.routes().Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0) res.set_content("arrived", "text/plain");
        else res.set_redirect(server.url("/hop/" + std::to_string(n - 1)));
    });
    server.start();

    client().get(server.url("/hop/3"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->bodyText(), "arrived");
    // The headers are the final response's alone.
    EXPECT_EQ(last->headers().find("302"), std::string::npos) << last->headers();

    seen.clear();
    client().get(server.url("/hop/4"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("failed");
    EXPECT_EQ(last->errorCode(), CURLE_TOO_MANY_REDIRECTS);
}

// A POST's redirect is its answer: the form is never sent on, whatever the status asks.
TEST_F(HttpClientTest, APostFollowsNoRedirect) {
    int forwarded = 0;
    server.routes().Post("/form", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.url("/elsewhere"), 307);
    });
    server.routes().Post("/elsewhere", [&](const httplib::Request&, httplib::Response& res) {
        ++forwarded;
        res.set_content("took it", "text/plain");
    });
    server.start();

    client().post(server.url("/form"), {{"sig", "secret"}}, recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->statusCode(), 307);
    EXPECT_EQ(forwarded, 0);
}

// Handlers run on the delivering thread and may start transfers, as a retry does, or cancel them all.
TEST_F(HttpClientTest, HandlersMayStartAndCancelTransfers) {
    server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();

    int chained = 0;
    std::function<void(const HttpEvent&)> retry = [&](const HttpEvent& e) {
        if (e.name != "completed") return;
        if (++chained < 3) client().get(server.url("/ok"), retry);
    };
    client().get(server.url("/ok"), retry);
    ASSERT_TRUE(driveUntilIdle(client()));
    EXPECT_EQ(chained, 3);

    // Whichever of two transfers is heard of first cancels both: the other never hears, even when
    // its event came in the same delivery.
    int heard = 0;
    auto cancelling = [&](const HttpEvent&) {
        ++heard;
        client().cancelAll();
    };
    client().get(server.url("/ok"), cancelling);
    client().get(server.url("/ok"), cancelling);
    ASSERT_TRUE(driveUntilIdle(client()));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(client().inFlight(), 0u);
}

// A handler that throws is reported like every callback's error, and the next event still runs.
TEST_F(HttpClientTest, AThrowingHandlerDoesNotStopTheOthers) {
    server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();

    client().get(server.url("/ok"), [](const HttpEvent&) { throw std::runtime_error("handler broke"); });
    client().get(server.url("/ok"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    bool reported = false;
    for (const auto& line : logLines) reported |= line.find("handler broke") != std::string::npos;
    EXPECT_TRUE(reported);
}

// The limits a client keeps to unless told otherwise: a slow peer must not hold a transfer for ever,
// nor a large one fill the memory.
TEST(HttpLimitsTest, DefaultsBoundEveryTransfer) {
    const HttpLimits d;
    EXPECT_EQ(d.connectTimeoutSeconds, 5);
    EXPECT_EQ(d.totalTimeoutSeconds, 30);
    EXPECT_EQ(d.lowSpeedBytesPerSecond, 1024);
    EXPECT_EQ(d.lowSpeedSeconds, 10);
    EXPECT_EQ(d.maxRedirects, 3);
    EXPECT_EQ(d.maxBodyBytes, 8u << 20);
}

// --- Faults: each ends as one "failed" event after at most some progress, with a log line. ---

struct FaultCase {
    std::string name;
    // Sets up the peer (and the limits) and returns the URL to fetch; a bare path is on the test server.
    std::function<std::string(HttpClientTest& t, TestHttpServer& server)> peer;
    int errorCode;
    // A pattern of curl's message that tells which of the limits ended it, when several share a code.
    std::string messagePattern = "";
    // The answer was refused for its size: the cap is named, whichever way it was found out.
    bool overTheCap = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class HttpFaultTest : public HttpClientTest, public ::testing::WithParamInterface<FaultCase> {};

constexpr std::size_t kTestCap = 256 * 1024;

// Sends `chunk` bytes at a time (no length), pausing `pause` between them, until the client hangs up.
void chunked(TestHttpServer& server, httplib::Response& res, std::size_t chunk, std::chrono::milliseconds pause) {
    res.set_chunked_content_provider("application/octet-stream", [&server, chunk, pause](size_t, httplib::DataSink& sink) {
        std::string bytes(chunk, 'z');
        if (server.stopping() || !sink.write(bytes.data(), bytes.size())) return false;
        std::this_thread::sleep_for(pause);
        return true;
    });
}

const FaultCase kFaults[] = {
    {"ConnectionRefused",
     [](HttpClientTest& t, TestHttpServer&) {
         t.silent = std::make_unique<SilentPeer>(SilentPeer::Kind::Refuses);
         return t.silent->url("/");
     },
     CURLE_COULDNT_CONNECT},
    {"ConnectionNeverCompletes",
     [](HttpClientTest& t, TestHttpServer&) {
         t.limits.connectTimeoutSeconds = 1;
         t.silent = std::make_unique<SilentPeer>(SilentPeer::Kind::BacklogFull);
         return t.silent->url("/");
     },
     // curl words a connect time-out two ways, depending on how far the attempt got.
     CURLE_OPERATION_TIMEDOUT, "Failed to connect|Connection timeout"},
    {"ServerNeverAnswers",
     [](HttpClientTest& t, TestHttpServer&) {
         t.limits.totalTimeoutSeconds = 1;
         t.silent = std::make_unique<SilentPeer>(SilentPeer::Kind::NeverAnswers);
         return t.silent->url("/");
     },
     CURLE_OPERATION_TIMEDOUT, "Operation timed out"},
    {"SlowBody",
     [](HttpClientTest& t, TestHttpServer& server) {
         t.limits.lowSpeedSeconds = 1;
         server.routes().Get("/slow", [&server](const httplib::Request&, httplib::Response& res) {
             chunked(server, res, 16, std::chrono::milliseconds(100));
         });
         return std::string("/slow");
     },
     CURLE_OPERATION_TIMEDOUT, "too slow"},
    {"ChunkedBodyOverTheCap",
     [](HttpClientTest& t, TestHttpServer& server) {
         t.limits.maxBodyBytes = kTestCap;
         server.routes().Get("/flood", [&server](const httplib::Request&, httplib::Response& res) {
             chunked(server, res, 16 * 1024, std::chrono::milliseconds(0));
         });
         return std::string("/flood");
     },
     CURLE_WRITE_ERROR, "response larger than 262144 bytes", true},
    {"AnnouncedBodyOverTheCap",
     [](HttpClientTest& t, TestHttpServer& server) {
         t.limits.maxBodyBytes = kTestCap;
         server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
             res.set_content(std::string(kTestCap + 1, 'b'), "application/octet-stream");
         });
         return std::string("/big");
     },
     CURLE_FILESIZE_EXCEEDED, "response larger than 262144 bytes", true},
    {"RedirectLoop",
     [](HttpClientTest&, TestHttpServer& server) {
         server.routes().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
         return std::string("/loop");
     },
     CURLE_TOO_MANY_REDIRECTS},
    {"RedirectToFile",
     [](HttpClientTest&, TestHttpServer& server) {
         server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
             res.set_redirect("file:///etc/passwd");
         });
         return std::string("/to-file");
     },
     CURLE_UNSUPPORTED_PROTOCOL},
    // The same server under another name, and another port of this host: neither is followed.
    {"RedirectToAnotherHost",
     [](HttpClientTest&, TestHttpServer& server) {
         server.routes().Get("/to-name", [&server](const httplib::Request&, httplib::Response& res) {
             res.set_redirect("http://localhost:" + std::to_string(server.port()) + "/after");
         });
         return std::string("/to-name");
     },
     CURLE_REMOTE_ACCESS_DENIED},
    {"RedirectToAnotherPort",
     [](HttpClientTest& t, TestHttpServer& server) {
         t.silent = std::make_unique<SilentPeer>(SilentPeer::Kind::Refuses);
         std::string target = t.silent->url("/");
         server.routes().Get("/to-port", [target](const httplib::Request&, httplib::Response& res) {
             res.set_redirect(target);
         });
         return std::string("/to-port");
     },
     CURLE_REMOTE_ACCESS_DENIED},
    {"FileUrl", [](HttpClientTest&, TestHttpServer&) { return std::string("file:///etc/passwd"); },
     CURLE_UNSUPPORTED_PROTOCOL},
    {"FtpUrl", [](HttpClientTest&, TestHttpServer&) { return std::string("ftp://127.0.0.1/"); },
     CURLE_UNSUPPORTED_PROTOCOL},
    {"NotAUrl", [](HttpClientTest&, TestHttpServer&) { return std::string("http://[::1"); }, CURLE_URL_MALFORMAT},
};

TEST_P(HttpFaultTest, FailsHarmlesslyWithALogLine) {
    const FaultCase& fault = GetParam();
    server.routes().Get("/after", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
    std::string url = fault.peer(*this, server);
    server.start();
    if (url[0] == '/') url = server.url(url);

    client().get(url, recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("failed");
    EXPECT_EQ(last->errorCode(), fault.errorCode) << last->errorMessage();
    EXPECT_THAT(last->errorMessage(), ContainsRegex(fault.messagePattern));
    EXPECT_FALSE(last->errorMessage().empty());
    EXPECT_EQ(last->statusCode(), 0);
    EXPECT_LE(last->bodyLength(), limits.maxBodyBytes);
    EXPECT_EQ(last->refusedOverBytes(), fault.overTheCap ? kTestCap : 0u);
    if (fault.name == "AnnouncedBodyOverTheCap") {
        EXPECT_EQ(last->expectedLength(), kTestCap + 1) << "as announced";
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("HTTP GET "));
    EXPECT_THAT(logLines[0], HasSubstr(" failed: " + last->errorMessage()));

    // The client goes on working after the fault.
    seen.clear();
    client().get(server.url("/after"), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->bodyText(), "fine");
}

INSTANTIATE_TEST_SUITE_P(Faults, HttpFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The default cap is 8 MiB to the byte, and holds for a chunked body that announces no length.
TEST_F(HttpClientTest, TheDefaultCapLetsEightMiBThroughAndNotOneByteMore) {
    const std::size_t cap = 8u << 20;
    server.routes().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::size_t total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            std::string bytes(std::min<std::size_t>(64 * 1024, total - offset), 'c');
            if (!bytes.empty() && !sink.write(bytes.data(), bytes.size())) return false;
            if (offset + bytes.size() == total) sink.done();
            return true;
        });
    });
    server.start();

    client().get(server.url("/chunked/" + std::to_string(cap)), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("completed");
    EXPECT_EQ(last->bodyLength(), cap);

    seen.clear();
    client().get(server.url("/chunked/" + std::to_string(cap + 1)), recorder());
    ASSERT_TRUE(driveUntilIdle(client()));
    expectOnlyProgressThen("failed");
    EXPECT_EQ(last->errorCode(), CURLE_WRITE_ERROR);
    EXPECT_LE(last->bodyLength(), cap);
}

// --- The client inside the engine. ---

class EngineHttpTest : public testing_support::EngineFixture {
protected:
    TestHttpServer server;
};

TEST_F(EngineHttpTest, FramesDeliverEventsBeforeInput) {
    server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    eng->director().runWithScene(std::make_shared<Scene>("Test", eng->designSize()));
    std::vector<std::string> order;
    eng->touches().addFixedPriorityListener(0, [&](TouchPhase, Vec2) {
        order.push_back("touch");
        return false;
    });

    eng->http().get(server.url("/ok"), [&](const HttpEvent& e) {
        if (e.name == "completed") order.push_back("http");
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (eng->http().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        eng->queueTouch(TouchPhase::Began, 1, {10, 10});
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(eng->http().inFlight(), 0u);
    ASSERT_GE(order.size(), 2u);
    // The frame that delivered the completion dispatched its touch after it.
    EXPECT_EQ(order[order.size() - 2], "http");
    EXPECT_EQ(order.back(), "touch");
}

TEST_F(EngineHttpTest, ShutdownCancelsTransfersInFlight) {
    std::atomic<bool> answering{false};
    server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        answering = true;
        chunked(server, res, 1, std::chrono::milliseconds(50));
    });
    server.start();
    SilentPeer silent(SilentPeer::Kind::NeverAnswers);

    auto alive = std::make_shared<int>(0);
    int calls = 0;
    std::weak_ptr<int> watch = alive;
    eng->http().get(server.url("/slow"), [&calls, alive](const HttpEvent&) { ++calls; });
    eng->http().post(silent.url("/"), {{"k", "v"}}, [&calls, alive](const HttpEvent&) { ++calls; });
    alive.reset();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answering && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answering);
    int before = calls;
    eng.reset();
    // No handler ran during the shutdown, and the handlers (with what they hold) are gone.
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
