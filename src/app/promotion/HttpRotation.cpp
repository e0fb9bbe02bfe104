// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The list request with its retries, the daily rotation cursor, the image cache and the downloads.
#include "app/promotion/Http.h"

#include "app/promotion/DeviceInfo.h"
#include "app/platform/Platform.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/KeyValueStore.h"
#include "engine/LogText.h"

#include <climits>

namespace {

// Fetches the list of promotion entries, steps a stored cursor to the next one and hands its image
// to createImg, downloading it first if it is not on disk. Control runs from GetAppList through
// sendAppListAttempt and onAppList to showPush; a missing image goes through getFile, callback1
// and cacheImage and back into showPush. The cursor and its date live in the key-value store.
// _retryTimes counts list attempts first and image downloads afterwards, so it is reset between
// the two.
constexpr std::size_t kMaxLoggedBytes = 4096;

// Stored as JSON text under curDate; of its members only yday is read back here.
nlohmann::json dateRecord(const engine::LocalDateTime& t) {
    return {{"year", t.year}, {"month", t.month}, {"day", t.day},   {"hour", t.hour},    {"min", t.min},
            {"sec", t.sec},   {"wday", t.wday},   {"yday", t.yday}, {"isdst", t.isdst}};
}

// A failure record of a request that got no response at all.
bool answeredNothing(const nlohmann::json& result) {
    // Only an object is searched; for other kinds of JSON end() stands for "not found".
    auto code = result.is_object() ? result.find("statusCode") : result.end();
    return code != result.end() && *code == HTTP::kNoResponse;
}

// A malformed record counts as another day, which restarts the rotation. A stored yday of 41
// matches today's 41 and not 42.
bool sameDayOfYear(const nlohmann::json& stored, int yday) {
    if (!stored.is_object()) return false;
    auto it = stored.find("yday");
    return it != stored.end() && it->is_number() && *it == yday;
}

}  // namespace

// The object must be owned by a shared_ptr: guarded and the request callbacks rely on
// weak_from_this, which would otherwise be empty and silence them.
std::shared_ptr<HTTP> HTTP::create(const PromotionContext& context, engine::HttpClient& client) {
    return std::make_shared<HTTP>(context, client);
}

HTTP::HTTP(const PromotionContext& context, engine::HttpClient& client)
    : HTTP_URL_POST_IP("http://" + context.settings.PROMO_HOST_IP + context.platform.promotionEndpointPath()),
      HTTP_URL_POST_DOMAIN("http://" + context.settings.PROMO_HOST_DOMAIN + context.platform.promotionEndpointPath()),
      HTTP_SIG(context.settings.HTTP_SIG),
      _url_post(HTTP_URL_POST_IP),
      ctx_(context),
      client_(client) {
    engine::KeyValueStore& store = ctx_.engine.store();
    engine::LocalDateTime now = ctx_.engine.device().localTime();
    // A stored text that is not JSON counts as no date at all: a new day.
    nlohmann::json stored = nlohmann::json::parse(store.getStringForKey("curDate", "{}"), nullptr, false);
    if (!sameDayOfYear(stored, now.yday)) {
        // -1 stands just before the first entry: showPush adds 1 and so begins a new day at
        // position 0.
        store.setIntegerForKey("curImgId", -1);
        store.setStringForKey("curDate", dateRecord(now).dump());
    }
    _curAppName = DeviceInfo::getPackageName(ctx_);
}

// Wraps fn so that it runs only while this object lives; the lock also keeps the object alive
// until fn returns. In the constructor the weak reference would still be empty.
std::function<void()> HTTP::guarded(std::function<void(HTTP&)> fn) {
    std::weak_ptr<HTTP> self = weak_from_this();
    return [self, fn = std::move(fn)] {
        if (auto http = self.lock()) fn(*http);
    };
}

// The reset sits here and not in sendAppListAttempt, because retries go through that method too
// and would never run out.
void HTTP::GetAppList() {
    _retryTimes = 0;
    sendAppListAttempt();
}

void HTTP::sendAppListAttempt() {
    nlohmann::json info = {{"reqestId", REQ_GETAPPLIST},
                           {"phonemodel", DeviceInfo::getDeviceId(ctx_.engine.device().platformName())},
                           {"sig", signature(REQ_GETAPPLIST, HTTP_SIG)}};
    ctx_.engine.log().detail("send GetAppList");
    std::weak_ptr<HTTP> self = weak_from_this();
    sendRequest("POST", _url_post, info, [self](const HttpResult& result) {
        auto http = self.lock();
        // A result holds one of several kinds. The list comes as JSON, while getFile waits for
        // HttpEvent; here other kinds are ignored.
        const auto* answer = std::get_if<nlohmann::json>(&result);
        if (http && answer) http->onAppList(*answer);
    });
}

// Shows a promotion on success and otherwise sends again until the retries are used up. A success
// without msg gives an empty list, not a retry.
void HTTP::onAppList(const nlohmann::json& result) {
    engine::Log& log = ctx_.engine.log();
    auto msg = result.is_object() ? result.find("msg") : result.end();
    if (result.is_object() && msg != result.end()) log.detail(describeForLog(*msg, kMaxLoggedBytes));
    if (isSuccessAnswer(result)) {
        std::vector<std::string> problems;
        _appList = msg != result.end() ? decodeAppList(*msg, &problems) : std::vector<PromoEntry>{};
        for (const auto& line : problems) log.error(line);
        // From here the counter serves the image download, which must start with all its tries.
        _retryTimes = 0;
        showPush();
        return;
    }
    log.detail("retry 93");
    // The first try and REQ_RETRY_TIMES retries go to the IP address, as many retries again to the
    // domain. If the constant were 3, a first series would make 7 sends: 4 to the IP address and 3
    // to the domain.
    if (_retryTimes >= 2 * REQ_RETRY_TIMES) {
        // The usual case on a machine without the service: one line, not a screenful of attempts.
        log.info("promotion service " + ctx_.settings.PROMO_HOST_IP + " and " + ctx_.settings.PROMO_HOST_DOMAIN +
                 (answeredNothing(result) ? " unreachable" : " gave no list") +
                 "; no promotion this time, the next launch tries again (details with --verbose)");
        return;
    }
    ++_retryTimes;
    if (_retryTimes > REQ_RETRY_TIMES) _url_post = HTTP_URL_POST_DOMAIN;
    sendAppListAttempt();
}

// Adds to the stored cursor, saves it and returns it; a missing one counts as -1. The sum is made
// in long long so that INT_MAX + 1 can be seen to be out of range. Fitting the cursor to the list
// is left to showPush.
long long HTTP::moveCursor(long long by) {
    engine::KeyValueStore& store = ctx_.engine.store();
    long long cursor = static_cast<long long>(store.getIntegerForKey("curImgId", -1)) + by;
    // A cursor edited to the edge of the integer range starts the rotation over rather than overflow.
    if (cursor > INT_MAX || cursor < INT_MIN) cursor = 0;
    store.setIntegerForKey("curImgId", static_cast<int>(cursor));
    return cursor;
}

// Runs again as the callback of its own download, so a pass that starts one must leave the cursor
// where the next pass will choose the same entry.
void HTTP::showPush() {
    engine::Engine& eng = ctx_.engine;
    if (_appList.empty()) {
        eng.log().error("Down file list is null!");
        return;
    }
    const long long n = static_cast<long long>(_appList.size());
    auto choose = [&](long long cursor) {
        // The second modulo brings negative cursors into range: with n = 3, a cursor of -1 gives
        // (-1 + 3) % 3 = 2, and 4 gives 1.
        long long position = ((cursor % n) + n) % n;
        _id = static_cast<int>(position) + 1;
        return &_appList[static_cast<size_t>(position)];
    };
    auto nameOf = [](const PromoEntry* entry) { return entry->appName.value_or(""); };

    const PromoEntry* entry = choose(moveCursor(1));
    // The running app's own entry is passed over, but only by one step, so a list with a single
    // entry still yields that entry.
    if (entry->appName && *entry->appName == _curAppName) {
        entry = choose(moveCursor(1));
        eng.log().detail(nameOf(entry) + "\t" + _curAppName);
    }
    eng.log().detail(nameOf(entry) + "\t" + _curAppName);

    std::optional<std::string> name = entry->imgName ? getName(*entry->imgName) : std::nullopt;
    // The name comes from the service's text, so it is checked before it is joined to the writable
    // path.
    if (!name || !isUsableFileName(*name)) return;

    std::string path = eng.files().writablePath() + *name;
    eng.log().detail(std::to_string(_id) + " \t " + path);
    if (eng.files().isFileExist(path)) {
        createImg(path);
        return;
    }
    eng.log().detail("retry 250");
    // Giving up here leaves the cursor on this entry, so the next showPush moves past it.
    if (_retryTimes >= REQ_RETRY_TIMES) return;
    if (!entry->downFileLink) {
        eng.log().error("promotion entry " + std::to_string(_id) + " has no download link");
        return;
    }
    // The pass after the download adds 1 again: 5 goes back to 4 and returns to 5. If the own app
    // at 5 was skipped for 6, stepping back to 5 makes the next pass go straight to 6.
    moveCursor(-1);
    // Without this count, a file that never reaches the disk would keep showPush and getFile
    // calling each other.
    ++_retryTimes;
    getFile(*entry->downFileLink, *name, guarded([](HTTP& http) { http.showPush(); }));
}

std::optional<std::string> HTTP::getName(const std::string& filename) const {
    return localFileName(filename, ctx_.engine.device().language() == engine::Language::Chinese);
}

// Drops the first directory and adds the language: "/promo/icon.png" becomes "icon_en.png" or
// "icon_cn.png". The search starts at index 1 to pass over a leading slash. Without a later slash
// or a dot there is no name.
std::optional<std::string> HTTP::localFileName(const std::string& imagePath, bool chinese) {
    size_t slash = imagePath.find('/', 1);
    size_t dot = imagePath.find('.');
    if (slash == std::string::npos || dot == std::string::npos) return std::nullopt;
    // A dot before the slash leaves the stem empty: "a.b/c" gives "_en.b/c", which
    // isUsableFileName then refuses for its slash.
    std::string stem = dot > slash ? imagePath.substr(slash + 1, dot - slash - 1) : "";
    return stem + "_" + (chinese ? "cn" : "en") + "." + imagePath.substr(dot + 1);
}

// Bytes are read as unsigned, so UTF-8 bytes above 0x7f pass instead of comparing as negative
// control characters.
bool HTTP::isUsableFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

void HTTP::getFile(const std::string& url, const std::string& filename, std::function<void()> callback) {
    nlohmann::json info = {{"reqestId", REQ_DOWNLOADFILE},
                           {"phonemodel", DeviceInfo::getDeviceId(ctx_.engine.device().platformName())},
                           {"filename", filename},
                           {"sig", signature(REQ_DOWNLOADFILE, HTTP_SIG)}};
    std::weak_ptr<HTTP> self = weak_from_this();
    sendRequest("GET", url, info, [self, url, filename, callback](const HttpResult& result) {
        auto http = self.lock();
        const auto* event = std::get_if<engine::HttpEvent>(&result);
        if (!http || !event) return;
        http->callback1(*event, url, filename, callback);
    });
}

// Progress events only log errors; "completed" decides. A bad status is retried on the counter
// that showPush also uses, so both stay within one limit. When it is used up, callback is not run
// and the promotion ends here.
void HTTP::callback1(const engine::HttpEvent& event, const std::string& url, const std::string& filename,
                     const std::function<void()>& callback) {
    engine::Log& log = ctx_.engine.log();
    const engine::HttpRequest& request = *event.request;
    if (event.name == "progress") {
        if (request.errorCode() != 0)
            log.detailf("REQUEST - getErrorCode() = %d, getErrorMessage() = %s", request.errorCode(),
                       request.errorMessage().c_str());
        return;
    }
    if (event.name != "completed") return;
    if (request.statusCode() != 200) {
        log.detailf("REQUEST - getResponseStatusCode() = %ld", request.statusCode());
        log.detailf("REQUEST - getResponseHeadersString() =\n%s", engine::printableText(request.headers(), kMaxLoggedBytes).c_str());
        if (_retryTimes >= REQ_RETRY_TIMES) return;
        ++_retryTimes;
        getFile(url, filename, callback);
        return;
    }
    const std::vector<std::uint8_t>& body = request.body();
    // Only a body above kSmallestImage is treated as a picture. For others nothing is stored, yet
    // the callback still runs; showPush then finds no file and tries again while tries remain.
    if (body.size() > kSmallestImage) {
        cacheImage(filename, event.request, callback);
        return;
    }
    if (body.size() < kSmallestImage) log.detail(engine::printableText(request.bodyText(), kMaxLoggedBytes));
    if (callback) callback();
}

// The check runs in the background and returns a second part for the main thread, which writes the
// file. Both parts share download, which keeps the body alive between them.
void HTTP::cacheImage(const std::string& filename, std::shared_ptr<const engine::HttpRequest> download,
                      const std::function<void()>& callback) {
    // Checking a picture inflates all of its image data: done away from the frame, like its decode.
    ctx_.engine.background().run([this, self = weak_from_this(), filename, download, callback] {
        const std::vector<std::uint8_t>& body = download->body();
        std::string problem = engine::pictureProblem(body.data(), body.size());
        return engine::BackgroundWork::MainThreadPart([this, self, filename, download, callback, problem] {
            // The raw this may be used only after this test; the background part above works on
            // download alone.
            if (!self.lock()) return;
            engine::Engine& eng = ctx_.engine;
            const std::vector<std::uint8_t>& bytes = download->body();
            if (problem.empty())
                eng.files().writeWritableFile(filename,
                                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            else
                eng.log().error("promotion image " + filename + " refused: " + problem);
            // Runs after a refusal too, so showPush finds the file missing and spends another try.
            if (callback) callback();
        });
    });
}
