// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromoRotation.h"

#include "app/promotion/DeviceInfo.h"
#include "app/platform/Platform.h"
#include "engine/run/Engine.h"
#include "engine/log/LogText.h"
#include "engine/net/UrlOpener.h"

namespace {

constexpr std::size_t kMaxLoggedLinkBytes = 256;

}  // namespace

// Building cursor_ compares the stored day with today's, so the daily restart of the rotation
// happens here and not while the object lives.
PromoRotation::PromoRotation(const PromotionContext& context, PromoImageCache& cache,
                             std::function<void(const std::string& path)> show)
    : ctx_(context),
      cache_(cache),
      show_(std::move(show)),
      cursor_(context.engine.store(), context.engine.device().localTime()),
      _curAppName(DeviceInfo::getPackageName(context)) {}

void PromoRotation::takeList(std::vector<PromoEntry> list) {
    _appList = std::move(list);
    _retryTimes = 0;
    showPush();
}

// Moves the cursor to the next entry, then shows its picture from the cache or has it downloaded.
// The download's callback calls this method again, so _retryTimes bounds the whole loop.
void PromoRotation::showPush() {
    engine::Engine& eng = ctx_.engine;
    if (_appList.empty()) {
        eng.log().error("Down file list is null!");
        return;
    }
    const long long n = static_cast<long long>(_appList.size());
    auto choose = [&](long long cursor) {
        // The second modulo brings negative cursors into range: with five entries, cursor -1 gives
        // position 4 and _id 5, and cursor 7 gives position 2 and _id 3.
        long long position = ((cursor % n) + n) % n;
        _id = static_cast<int>(position) + 1;
        return &_appList[static_cast<size_t>(position)];
    };
    auto nameOf = [](const PromoEntry* entry) { return entry->appName.value_or(""); };

    const PromoEntry* entry = choose(cursor_.move(1));
    // Steps once past the entry of the running app. The second choice is not tested, so a list of
    // one entry comes back to that same entry.
    if (entry->appName && *entry->appName == _curAppName) {
        entry = choose(cursor_.move(1));
        eng.log().detail(nameOf(entry) + "\t" + _curAppName);
    }
    eng.log().detail(nameOf(entry) + "\t" + _curAppName);

    std::optional<std::string> name = entry->imgName ? cache_.getName(*entry->imgName) : std::nullopt;
    // Without a usable name nothing is fetched. The cursor stays where it is, so the next call
    // moves on to another entry.
    if (!name || !PromoImageCache::isUsableFileName(*name)) return;

    std::string path = cache_.pathOf(*name);
    eng.log().detail(std::to_string(_id) + " \t " + path);
    if (cache_.holds(path)) {
        // The rotation ends here: its downloads start afresh, as the overlay comes up.
        _retryTimes = 0;
        show_(path);
        return;
    }
    eng.log().detail("retry 250");
    eng.trace().emit("retry", {{"of", "picture"}});
    // Tested after the cache lookup, so a picture stored by the last allowed download is still
    // shown.
    if (_retryTimes >= kMaxDownloads) return;
    if (!entry->downFileLink) {
        eng.log().error("promotion entry " + std::to_string(_id) + " has no download link");
        return;
    }
    if (cache_.refusedToday(*entry->downFileLink, *name)) {
        // As when its downloads are used up: the cursor stays on it, so the next launch moves on.
        eng.log().detail("promotion image " + *name + " was refused today; not asked for again until tomorrow");
        return;
    }
    // Steps back so that the next showPush lands on the same entry: cursor 4 becomes 3, and its
    // move(1) gives 4 again. Without this, each download would be followed by a look at a
    // different picture.
    cursor_.move(-1);
    // The picture fetch may repeat the download within what is left, and says how many it made.
    cache_.getFile(*entry->downFileLink, *name, kMaxDownloads - _retryTimes, lifeline_.guard([this](int made) {
                       // Added before the next round, so the allowance shrinks each time: if
                       // kMaxDownloads were 3 and two were made, one would be left.
                       _retryTimes += made;
                       showPush();
                   }));
}

void PromoRotation::openLink() const {
    engine::Engine& eng = ctx_.engine;
    // _id counts from 1 and is kept when takeList brings a new list, so it is checked against the
    // current size before it is used as an index.
    if (_id < 1 || static_cast<size_t>(_id) > _appList.size()) return;
    const PromoEntry& entry = _appList[static_cast<size_t>(_id) - 1];
    // The platform names the member that holds its link. A name PromoEntry does not know gives an
    // empty link, which is logged as missing.
    const std::string member = ctx_.platform.promotionLinkKey();
    const std::optional<std::string>& link = entry.link(member);
    if (!link) {
        eng.log().detail("promotion entry " + std::to_string(_id) + " has no " + member);
        return;
    }
    eng.log().detail(engine::printableText(*link, kMaxLoggedLinkBytes));
    eng.urls().open(*link);
}
