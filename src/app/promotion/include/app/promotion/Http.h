// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The promotion client: signed requests to the promotion service, the daily rotation through its list
// with an image cache in the data directory, and the overlay that shows one promotion per launch.
#pragma once

#include "app/promotion/PromoList.h"
#include "app/promotion/PromotionContext.h"

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/Touch.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class LayerColor;
}

// What a request's callback receives: for a POST the decoded answer or a failure record, for a GET
// each event of the transfer unchanged.
using HttpResult = std::variant<nlohmann::json, engine::HttpEvent>;
using HttpCallback = std::function<void(const HttpResult& result)>;

class HTTP : public std::enable_shared_from_this<HTTP> {
public:
    static constexpr int REQ_DOWNLOADFILE = 1000;
    static constexpr int REQ_GETAPPLIST = 1001;
    static constexpr int REQ_RETRY_TIMES = 10;
    // Failure records the client raises itself.
    static constexpr int kNoResponse = 10000;
    static constexpr int kNotOk = 10001;
    static constexpr int kNotJson = 10002;
    // A download body must be longer than this to be an image worth caching.
    static constexpr std::size_t kSmallestImage = 1024;
    // An answer to a POST (the list) is refused past this many bytes, well below the client's
    // general cap: a list of a few hundred entries (kMaxPromoEntries) fits many times over.
    static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
    static constexpr int kOverlayZ = 1000000;
    static constexpr int kOverlayListenerPriority = -1;
    static constexpr double kFadeTime = 0.5;
    static constexpr std::uint8_t kOverlayOpacity = 180;

    // Makes an object owned by a shared pointer, so callbacks can tell when it has gone.
    static std::shared_ptr<HTTP> create(const PromotionContext& context, engine::HttpClient& client);
    HTTP(const PromotionContext& context, engine::HttpClient& client);
    ~HTTP();
    HTTP(const HTTP&) = delete;
    HTTP& operator=(const HTTP&) = delete;

    // Requests. requireInfo is a record (a JSON object) of texts and whole numbers.
    void sendRequest(const std::string& mode, const std::string& url, const nlohmann::json& requireInfo,
                     HttpCallback callback);
    void resolveHttpResult(const std::string& mode, const engine::HttpEvent& event, const HttpCallback& callback);
    // Lower-case hex MD5 of the decimal request id followed by the signing text.
    static std::string signature(int requestId, const std::string& signingText);
    // "name=value&" for every field, values unescaped.
    static std::string queryText(const nlohmann::json& requireInfo);
    static nlohmann::json failureRecord(int statusCode);

    // Rotation and download.
    void GetAppList();
    void showPush();
    // The local file name for an image path, or none.
    std::optional<std::string> getName(const std::string& filename) const;
    static std::optional<std::string> localFileName(const std::string& imagePath, bool chinese);
    // False for a name that could leave the data directory or forge a path: a slash, a backslash,
    // a control character, "." or "..".
    static bool isUsableFileName(const std::string& name);
    void getFile(const std::string& url, const std::string& filename, std::function<void()> callback);
    // Handles the download's events; `url` is the link a repeat goes to.
    void callback1(const engine::HttpEvent& event, const std::string& url, const std::string& filename,
                   const std::function<void()>& callback);

    // Overlay.
    void createImg(const std::string& path);
    void RemoveLy(bool immediately);
    void removeCallback();
    static void pause(engine::Node& node);
    static void resume(engine::Node& node);
    // Esc on the desktop: No while the buttons are up. True while the overlay is up at all, so the
    // key does nothing else then.
    bool answerNo();
    bool isOverlayUp() const { return _curShowImg != nullptr; }

    const std::string HTTP_URL_POST_IP;
    const std::string HTTP_URL_POST_DOMAIN;
    const std::string HTTP_SIG;

    // What the client shows and where it stands, for those who look on.
    const engine::LayerColor* overlay() const { return _curShowImg.get(); }
    bool waitingForReplacement() const { return _handleWaitForReplace != engine::kNoTimer; }
    // The list entry the rotation stands on (1 for the first), 0 before any.
    int shownId() const { return _id; }

private:
    std::vector<PromoEntry> _appList;
    int _id = 0;
    std::string _curAppName;
    int _retryTimes = 0;
    std::string _url_post;
    std::shared_ptr<engine::LayerColor> _curShowImg;
    engine::TimerHandle _handleWaitForReplace = engine::kNoTimer;

    void sendAppListAttempt();
    void onAppList(const nlohmann::json& result);
    // Reads, moves and stores the rotation cursor; returns the new value.
    long long moveCursor(long long by);
    // The download's body is written only when it holds a picture the game would decode; then
    // `callback` runs, a frame or so later.
    void cacheImage(const std::string& filename, std::shared_ptr<const engine::HttpRequest> download,
                    const std::function<void()>& callback);
    void pictureLoaded(const std::string& path, engine::TexturePtr texture);
    void addOverlayChildren(const std::string& path);
    void dropBrokenImage(const std::string& path, const std::string& reason);
    void openLink();
    std::function<void()> guarded(std::function<void(HTTP&)> fn);

    const PromotionContext ctx_;
    engine::HttpClient& client_;
    engine::TouchDispatcher::ListenerId overlayListener_ = 0;
    // The overlay's picture while it loads, and whether the backdrop has faded in.
    enum class PictureState { Loading, Ready, Failed };
    PictureState picture_ = PictureState::Loading;
    engine::TexturePtr pictureTexture_;
    bool fadedIn_ = false;
};
