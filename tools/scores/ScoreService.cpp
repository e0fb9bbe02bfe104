// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ScoreService.h"

#include "app/PlayerName.h"
#include "app/RunRecord.h"
#include "app/replay/Replay.h"
#include "engine/storage/JsonLimits.h"
#include "engine/log/LogText.h"

#include <nlohmann/json.hpp>
#include <sha2.h>

#include <chrono>

namespace {

// Whole-number division by this turns seconds into a day number: 1700000000 / 86400 = 19675, with
// days changing at midnight UTC.
constexpr std::int64_t kDay = 24 * 60 * 60;
// Bounds the places remembered between two refreshes of the board, however many different scores
// are asked for.
constexpr std::size_t kMaxCachedPlaces = 4096;

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) { answer(res, status, {{"error", why}}); }

std::string digestOf(const std::string& text) {
    // The length counts the closing NUL, which SHA256Data writes after the hex digits, so the
    // array converts directly to a string.
    char hex[SHA256_DIGEST_STRING_LENGTH];
    SHA256Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hex);
    return hex;
}

nlohmann::json listOf(const std::vector<BoardEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) list.push_back({{"name", e.name}, {"score", e.score}});
    return list;
}

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Sets up the routes: submit passes a run to the replay threads, where verifyAndStore checks and
// stores it, while board answers on the connection's own thread. The handlers capture this, so the
// service must stay in place while the server runs. The server's log callback names this->log
// because the parameter log hides the method and has been moved from by then. An empty now falls
// back to the system clock.
ScoreService::ScoreService(ScoreStore& store, std::string resourceRoot, LogSink log, ServiceLimits limits, Now now)
    : store_(store),
      resourceRoot_(std::move(resourceRoot)),
      log_(std::move(log)),
      limits_(limits),
      now_(now ? std::move(now) : Now(systemNow)),
      limiter_(limits.submissionsPerMinute, limits.maxAddresses),
      replays_(limits.replays),
      server_(limits.connections, [this](const std::string& line) { this->log(line); }) {
    // An idle connection is let go after a second, so that it does not keep one of the limited
    // connections occupied.
    server_.set_keep_alive_timeout(1);
    // A larger body ends in status 413, which the error handler below words as "the run is too
    // big".
    server_.set_payload_max_length(limits_.maxBodyBytes);
    // httplib would share a port with a service already listening on it (SO_REUSEPORT), each then
    // answering from its own store: a port in use must stop this one instead.
    server_.set_socket_options([](socket_t sock) {
        // SO_REUSEADDR still lets a restarted service bind while connections of the previous one
        // linger in TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_.Post("/runs", [this](const httplib::Request& req, httplib::Response& res) { submit(req, res); });
    server_.Get("/board", [this](const httplib::Request& req, httplib::Response& res) { board(req, res); });
    // A page may send JSON from its origin: the browser asks first.
    server_.Options("/runs", [this](const httplib::Request& req, httplib::Response& res) {
        // Answered with 204 whatever the origin; it is the absence of the headers below that makes
        // a browser hold back the POST from another origin.
        res.status = 204;
        if (!allowedOrigin_.empty() && req.get_header_value("Origin") == allowedOrigin_) {
            res.set_header("Access-Control-Allow-Methods", "POST");
            res.set_header("Access-Control-Allow-Headers", "Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
        }
    });
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The answer differs by origin, so a cache must not hand one origin's answer to another.
        // This is set even when the origin does not match.
        res.set_header("Vary", "Origin");
        if (!allowedOrigin_.empty() && req.get_header_value("Origin") == allowedOrigin_)
            res.set_header("Access-Control-Allow-Origin", allowedOrigin_);
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Handlers that refuse have written their own reason already; only answers without a body,
        // such as those for an unknown path, get a text here.
        if (!res.body.empty()) return;
        refuse(res, res.status, res.status == 413 ? "the run is too big" : "no such service");
    });
}

// Remembers the host and the port actually bound for baseUrl. Both ways of failing, no free port
// and a port in use, come out as -1.
int ScoreService::bind(const std::string& host, int port) {
    host_ = host;
    if (port == 0) port_ = server_.bind_to_any_port(host);
    else port_ = server_.bind_to_port(host, port) ? port : -1;
    return port_ > 0 ? port_ : -1;
}

std::string ScoreService::baseUrl() const {
    const bool v6 = host_.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

void ScoreService::log(const std::string& line) {
    // Lines come from connection threads and replay threads alike, and the sink is called by one
    // at a time. The sink must not log through this service itself, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(logMutex_);
    log_(line);
}

void ScoreService::submit(const httplib::Request& req, httplib::Response& res) {
    const std::string who = engine::printableText(req.remote_addr);
    // Counted before the body is looked at, so malformed runs use up the allowance too and a
    // refused one never takes a replay thread. The raw address is the key; the printable form is
    // for the log.
    if (!limiter_.allow(req.remote_addr)) {
        log(who + ": too many runs");
        return refuse(res, 429, "too many runs from this address; try again later");
    }
    // Replays hold their runs in memory and a core each: so many at once, the rest wait their turn.
    replays_.run([&] { verifyAndStore(req, res, who); });
}

// The checks go from cheap to costly: the JSON's shape, the name, the record, and then the replay.
// Each failure logs its reason and answers at once, so what reaches the store has passed them all.
void ScoreService::verifyAndStore(const httplib::Request& req, httplib::Response& res, const std::string& who) {
    std::string why;
    std::optional<nlohmann::json> body = engine::parseLimitedJson(req.body, why, 8);
    // The order matters: indexing by key throws on a value that is not an object, so is_object
    // comes first. A missing "name" is then inserted as null by the index, which fails is_string
    // and leads to the refusal.
    if (!body || !body->is_object() || !(*body)["name"].is_string() || !body->contains("run")) {
        log(who + ": refused: not a submission");
        return refuse(res, 400, "a submission is {\"name\": ..., \"run\": {...}}");
    }
    const std::string name = (*body)["name"].get<std::string>();
    if (!player_name::isValid(name)) {
        log(who + ": refused: not a player's name");
        return refuse(res, 400, "the name is none of the game's");
    }
    std::optional<RunRecord> record = runRecordFromJson((*body)["run"], why);
    if (!record) {
        log(who + ": refused: " + why);
        return refuse(res, 400, why);
    }
    ReplayResult replay = replayRun(*record, resourceRoot_);
    if (!replay.score) {
        log(who + ": refused: " + replay.why);
        return refuse(res, 422, replay.why);
    }
    // The claimed score must equal the replayed one, so storing record->score below stores the
    // replay's result.
    if (*replay.score != record->score) {
        why = "the run scores " + std::to_string(*replay.score) + ", not " + std::to_string(record->score);
        log(who + ": refused: " + why);
        return refuse(res, 422, why);
    }
    // Read after the replay, so a run sent just before midnight UTC may count for the next day.
    const std::int64_t at = now();
    const std::int64_t day = at / kDay;
    try {
        // The digest is taken from the decoded record written out again, not from the request's
        // text, so other spacing or key order does not make a run new. The name sent beside the
        // run is not digested either, so the same run under a second name is refused too.
        if (!store_.add({name, record->score, day, at, digestOf(runRecordToJson(*record).dump())})) {
            log(who + ": refused: sent before");
            return refuse(res, 409, "this run is on the board already");
        }
        // Only strictly higher scores are counted, so the run just stored does not count itself
        // and equal scores share a place: with 90, 80 and 80 stored, one is above 80 and the place
        // is 2.
        std::int64_t above = store_.countAbove(record->score, std::nullopt);
        std::int64_t aboveToday = store_.countAbove(record->score, day);
        log(who + ": " + name + " scored " + std::to_string(record->score));
        answer(res, 201, {{"score", record->score}, {"place", {{"today", aboveToday + 1}, {"allTime", above + 1}}}});
    } catch (const StoreError& e) {
        log(std::string("error: ") + e.what());
        refuse(res, 503, "the scores cannot be stored now");
    }
}

void ScoreService::board(const httplib::Request& req, httplib::Response& res) {
    std::optional<int> score;
    if (req.has_param("score")) {
        const std::string text = req.get_param_value("score");
        // Nine digits at most keeps the value at 999999999 or less, which fits an int, so stoi
        // cannot throw. Signs and spaces are refused along with other characters.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return refuse(res, 400, "score is a whole number");
        score = std::stoi(text);
    }
    try {
        // The cache's age is measured on the steady clock, so a change of the system time does not
        // stretch or shorten it; the system time serves for the day.
        const auto nowSteady = std::chrono::steady_clock::now();
        const std::int64_t day = now() / kDay;
        // Held during the store's queries as well, so requests that arrive during a refresh wait
        // and then use its result instead of each asking the store.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // A new day forces a refresh even within the second, since the lists and places belong to
        // the old one. The initial day of -1 does the same for the first request.
        if (cache_.day != day || nowSteady - cache_.at >= std::chrono::seconds(1)) {
            // Both lists are read before the assignment, so a StoreError leaves the previous cache
            // whole. The places are emptied with it, as they may have changed too.
            cache_ = {nowSteady, day, listOf(store_.top(day)).dump(), listOf(store_.top(std::nullopt)).dump(), {}};
        }
        // Joined by hand because the lists are JSON text already; the closing brace is added when
        // the answer is set, after the optional place.
        std::string text = "{\"day\":" + std::to_string(day) + ",\"today\":" + cache_.today + ",\"allTime\":" + cache_.allTime;
        if (score) {
            auto place = cache_.places.find(*score);
            if (place == cache_.places.end()) {
                // A full map is emptied outright; a place dropped this way costs just another
                // query when next asked for.
                if (cache_.places.size() >= kMaxCachedPlaces) cache_.places.clear();
                // The same rule as for a submission, one more than the scores above; the pair
                // holds today's place first and then that of all time.
                place = cache_.places.emplace(*score, std::make_pair(store_.countAbove(*score, day) + 1,
                                                                    store_.countAbove(*score, std::nullopt) + 1)).first;
            }
            text += ",\"place\":{\"today\":" + std::to_string(place->second.first) +
                    ",\"allTime\":" + std::to_string(place->second.second) + "}";
        }
        res.set_content(text + "}", "application/json");
    } catch (const StoreError& e) {
        log(std::string("error: ") + e.what());
        refuse(res, 503, "the board cannot be read now");
    }
}
