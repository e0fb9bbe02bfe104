// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoRotation.h"

#include "app/promotion/DeviceInfo.h"
#include "app/platform/Platform.h"
#include "engine/Engine.h"
#include "engine/LogText.h"
#include "engine/UrlOpener.h"

namespace {

constexpr std::size_t kMaxLoggedLinkBytes = 256;

// A failure record of a request that got no response at all.
bool answeredNothing(const nlohmann::json& result) {
    auto code = result.is_object() ? result.find("statusCode") : result.end();
    return code != result.end() && *code == PromoRequests::kNoResponse;
}

// What became of the last list attempt, for the one line a player's console shows.
std::string whyNoList(const nlohmann::json& result) {
    auto cap = result.is_object() ? result.find(PromoRequests::kRefusedOverBytes) : result.end();
    if (cap != result.end() && cap->is_number_unsigned()) {
        auto bytes = cap->get<std::size_t>();
        std::string limit = bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB" : std::to_string(bytes) + " bytes";
        return ": list answer refused for its size (over " + limit + ")";
    }
    return answeredNothing(result) ? " unreachable" : " gave no list";
}

}  // namespace

PromoRotation::PromoRotation(const PromotionContext& context, PromoRequests& requests, PromoImageCache& cache,
                             RetryCounter& retryTimes, std::function<void(const std::string& path)> show)
    : HTTP_URL_POST_IP("http://" + context.settings.PROMO_HOST_IP + context.platform.promotionEndpointPath()),
      HTTP_URL_POST_DOMAIN("http://" + context.settings.PROMO_HOST_DOMAIN + context.platform.promotionEndpointPath()),
      ctx_(context),
      requests_(requests),
      cache_(cache),
      _retryTimes(retryTimes),
      show_(std::move(show)),
      cursor_(context.engine.store(), context.engine.device().localTime()),
      _curAppName(DeviceInfo::getPackageName(context)),
      _url_post(HTTP_URL_POST_IP) {}

void PromoRotation::GetAppList() {
    _retryTimes.reset();
    sendAppListAttempt();
}

void PromoRotation::sendAppListAttempt() {
    ctx_.engine.log().detail("send GetAppList");
    requests_.sendRequest("POST", _url_post, requests_.requestRecord(PromoRequests::REQ_GETAPPLIST),
                          lifeline_.guard([this](const HttpResult& result) {
                              if (const auto* answer = std::get_if<nlohmann::json>(&result)) onAppList(*answer);
                          }));
}

void PromoRotation::onAppList(const nlohmann::json& result) {
    engine::Log& log = ctx_.engine.log();
    auto msg = result.is_object() ? result.find("msg") : result.end();
    if (result.is_object() && msg != result.end()) log.detail(describeForLog(*msg, PromoRequests::kMaxLoggedBytes));
    if (isSuccessAnswer(result)) {
        std::vector<std::string> problems;
        _appList = msg != result.end() ? decodeAppList(*msg, &problems) : std::vector<PromoEntry>{};
        for (const auto& line : problems) log.error(line);
        _retryTimes.reset();
        showPush();
        return;
    }
    log.detail("retry 93");
    if (_retryTimes.times() >= 2 * RetryCounter::REQ_RETRY_TIMES) {
        // The usual case on a machine without the service: one line, not a screenful of attempts.
        log.info("promotion service " + ctx_.settings.PROMO_HOST_IP + " and " + ctx_.settings.PROMO_HOST_DOMAIN +
                 whyNoList(result) +
                 "; no promotion this time, the next launch tries again (details with --verbose)");
        return;
    }
    _retryTimes.add();
    if (_retryTimes.times() > RetryCounter::REQ_RETRY_TIMES) _url_post = HTTP_URL_POST_DOMAIN;
    sendAppListAttempt();
}

void PromoRotation::showPush() {
    engine::Engine& eng = ctx_.engine;
    if (_appList.empty()) {
        eng.log().error("Down file list is null!");
        return;
    }
    const long long n = static_cast<long long>(_appList.size());
    auto choose = [&](long long cursor) {
        long long position = ((cursor % n) + n) % n;
        _id = static_cast<int>(position) + 1;
        return &_appList[static_cast<size_t>(position)];
    };
    auto nameOf = [](const PromoEntry* entry) { return entry->appName.value_or(""); };

    const PromoEntry* entry = choose(cursor_.move(1));
    if (entry->appName && *entry->appName == _curAppName) {
        entry = choose(cursor_.move(1));
        eng.log().detail(nameOf(entry) + "\t" + _curAppName);
    }
    eng.log().detail(nameOf(entry) + "\t" + _curAppName);

    std::optional<std::string> name = entry->imgName ? cache_.getName(*entry->imgName) : std::nullopt;
    if (!name || !PromoImageCache::isUsableFileName(*name)) return;

    std::string path = cache_.pathOf(*name);
    eng.log().detail(std::to_string(_id) + " \t " + path);
    if (cache_.holds(path)) {
        // The rotation ends here: the counter starts afresh, as the overlay comes up.
        _retryTimes.reset();
        show_(path);
        return;
    }
    eng.log().detail("retry 250");
    if (_retryTimes.times() >= RetryCounter::REQ_RETRY_TIMES) return;
    if (!entry->downFileLink) {
        eng.log().error("promotion entry " + std::to_string(_id) + " has no download link");
        return;
    }
    cursor_.move(-1);
    _retryTimes.add();
    cache_.getFile(*entry->downFileLink, *name, lifeline_.guard([this] { showPush(); }));
}

void PromoRotation::openLink() const {
    engine::Engine& eng = ctx_.engine;
    if (_id < 1 || static_cast<size_t>(_id) > _appList.size()) return;
    const PromoEntry& entry = _appList[static_cast<size_t>(_id) - 1];
    const std::string member = ctx_.platform.promotionLinkKey();
    const std::optional<std::string>& link = entry.link(member);
    if (!link) {
        eng.log().detail("promotion entry " + std::to_string(_id) + " has no " + member);
        return;
    }
    eng.log().detail(engine::printableText(*link, kMaxLoggedLinkBytes));
    eng.urls().open(*link);
}
