// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scores/ScoreClient.h"

#include "app/PlayerName.h"
#include "engine/storage/AtomicFile.h"
#include "engine/run/Engine.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonLimits.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/log/LogText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// An answer of the service is a few hundred bytes; a board under two kilobytes.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
// What a queued run may hold at most: the record's own caps make anything larger a file gone wrong.
constexpr std::uintmax_t kMaxQueuedBytes = 16u << 20;

// No answer at all, or the service's own trouble: worth sending again later.
bool worthAgain(const engine::HttpEvent& e) {
    // A failed request is recognised by name before any status is looked at. 429 means too many
    // requests, so it counts as passing trouble; a 400 or 404 does not.
    return e.name == "failed" || e.request->statusCode() >= 500 || e.request->statusCode() == 429;
}

std::string reasonOf(const engine::HttpRequest& r) {
    std::string why;
    auto answer = engine::parseLimitedJson(r.bodyText(), why);
    // An absent "error" key reads as null, so such an answer falls through to text like "status
    // 404".
    if (answer && answer->is_object() && (*answer)["error"].is_string()) return (*answer)["error"].get<std::string>();
    return "status " + std::to_string(r.statusCode());
}

std::optional<ScoreBoard> boardFrom(const std::string& text) {
    std::string why;
    auto j = engine::parseLimitedJson(text, why);
    if (!j || !j->is_object()) return std::nullopt;
    ScoreBoard board;
    auto entries = [](const nlohmann::json& list, std::vector<ScoreBoard::Entry>& out) {
        if (!list.is_array()) return false;
        for (const auto& e : list) {
            if (out.size() == 10) break;
            if (!e.is_object() || !e["name"].is_string() || !e["score"].is_number_integer()) return false;
            // Only the game's own names are shown, whatever a service sends.
            std::string name = e["name"].get<std::string>();
            if (!player_name::isValid(name)) name = "?";
            out.push_back({name, e["score"].get<int>()});
        }
        return true;
    };
    // Both lists are required: a missing one reads as null, fails the array test and voids the
    // whole answer.
    if (!entries((*j)["today"], board.today) || !entries((*j)["allTime"], board.allTime)) return std::nullopt;
    const auto& place = (*j)["place"];
    // The place is optional, and its two numbers are set together or left as they were.
    if (place.is_object() && place["today"].is_number_integer() && place["allTime"].is_number_integer()) {
        board.placeToday = place["today"].get<long long>();
        board.placeAllTime = place["allTime"].get<long long>();
    }
    return board;
}

}  // namespace

// Trailing slashes go, so that adding "/runs" or "/board" later gives a single slash.
ScoreClient::ScoreClient(engine::Engine& engine, std::string server) : engine_(engine), server_(std::move(server)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

// A stored name that fails the check counts as none, so callers need only test for empty.
std::string ScoreClient::storedName() const {
    std::string name = engine_.store().getStringForKey(kNameKey, "");
    return player_name::isValid(name) ? name : "";
}

// A newly drawn name is stored at once, so later runs go out under the same one.
std::string ScoreClient::nameToSend() {
    std::string name = storedName();
    if (!name.empty()) return name;
    name = player_name::draw(engine_.random());
    engine_.store().setStringForKey(kNameKey, name);
    return name;
}

std::string ScoreClient::drawAnotherName() {
    std::string name = player_name::draw(engine_.random(), engine_.store().getStringForKey(kNameKey, ""));
    engine_.store().setStringForKey(kNameKey, name);
    return name;
}

void ScoreClient::submit(const RunRecord& run) {
    nlohmann::json body = {{"name", nameToSend()}, {"run", runRecordToJson(run)}};
    // The empty second argument marks a run that has no file in the queue yet.
    send(body.dump(), "");
}

// Posts one run and settles its file. Passing trouble puts a new run in the queue and leaves a
// queued one where it is. A 2xx answer or a refusal is final, so a queued file is deleted in both
// cases and a refused run is not sent again at the next launch.
void ScoreClient::send(const std::string& body, const std::string& queued) {
    engine_.http().postJson(
        server_ + "/runs", body,
        [this, body, queued](const engine::HttpEvent& e) {
            if (e.name == "progress") return;
            if (worthAgain(e)) {
                engine_.log().info("scores: the run could not be sent (" +
                                   (e.name == "failed" ? e.request->errorMessage() : reasonOf(*e.request)) +
                                   "); it waits for the next launch");
                if (queued.empty()) enqueue(body);
                return;
            }
            if (e.request->statusCode() / 100 == 2) engine_.log().detail("scores: the run is on the board");
            else engine_.log().error("scores: the service refused the run: " + engine::printableText(reasonOf(*e.request)));
            if (!queued.empty()) engine::savedFileSystem().unlink(queued);
        },
        kMaxAnswerBytes);
}

std::string ScoreClient::queueFolder() const { return engine_.files().writablePath() + kQueueFolder; }

// Lists the queued runs. A folder that does not exist yet only sets ec and gives an empty list.
std::vector<std::string> ScoreClient::queuedFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(queueFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.rfind("run-", 0) == 0 && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; the zero-padded time in the names makes text order follow
    // time.
    std::sort(files.begin(), files.end());
    return files;
}

void ScoreClient::enqueue(const std::string& body) {
    std::error_code ec;
    std::filesystem::create_directories(queueFolder(), ec);
    // Room is made before writing: were kMaxQueued 5 with 6 files present, i would take 0 and 1,
    // leaving 4 plus the new one.
    std::vector<std::string> files = queuedFiles();
    // A few at most: the oldest give way.
    for (std::size_t i = 0; i + kMaxQueued <= files.size(); ++i) engine::savedFileSystem().unlink(files[i]);
    // Named by the time, so the oldest sort first.
    char stamp[32];
    // At least twelve digits, padded with zeros: a clock reading of 1.5 becomes run-000000001500.
    std::snprintf(stamp, sizeof stamp, "run-%012lld", static_cast<long long>(std::floor(engine_.device().now() * 1000)));
    std::string path = queueFolder() + stamp + ".json";
    for (int n = 1; std::filesystem::exists(path, ec) && n <= kMaxQueued; ++n)
        path = queueFolder() + stamp + "-" + std::to_string(n) + ".json";
    std::string why;
    // Through the saves' own file system, which a browser writes back to its storage.
    if (!engine::writeFileAtomically(engine::savedFileSystem(), path, body, &why)) engine_.log().error("scores: cannot keep the run: " + why);
}

void ScoreClient::sendQueued() {
    for (const std::string& file : queuedFiles()) {
        std::error_code ec;
        // The size is read before ec is looked at, since that call sets it. A file that cannot be
        // measured is dropped like one that is too large.
        if (std::filesystem::file_size(file, ec) > kMaxQueuedBytes || ec) {
            engine::savedFileSystem().unlink(file);
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The file stays until its outcome is known, so a run cut off in between is still queued
        // at the next launch.
        send(text.str(), file);
    }
}

// Calls done with nothing after a failed request, a status other than 200 or an answer that does
// not read as a board. A best of 42 asks for "/board?score=42", a best of 0 for plain "/board".
void ScoreClient::readBoard(int best, std::function<void(std::optional<ScoreBoard>)> done) {
    // A player with no best yet has no place to ask for.
    engine_.http().get(server_ + "/board" + (best > 0 ? "?score=" + std::to_string(best) : std::string()),
                       [done = std::move(done)](const engine::HttpEvent& e) {
                           if (e.name == "progress") return;
                           if (e.name == "failed" || e.request->statusCode() != 200) return done(std::nullopt);
                           done(boardFrom(e.request->bodyText()));
                       });
}
