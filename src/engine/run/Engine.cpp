// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/Engine.h"

#include "input/EmptyComposeTable.h"
#include "input/TouchScreen.h"
#include "run/PlatformFacts.h"
#include "storage/PlayerDataDir.h"
#include "engine/scene/Action.h"
#include "engine/audio/Audio.h"
#include "engine/render/Canvas.h"
#include "engine/run/ErrorReport.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Fonts.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/render/PictureWriter.h"
#include "engine/render/RenderDevice.h"
#include "engine/storage/ScratchDir.h"
#include "engine/run/System.h"
#include "engine/render/TextureCache.h"
#include "engine/net/UrlOpener.h"
#include "engine/storage/UserFolders.h"
#include "engine/render/Window.h"
#include "engine/render/WindowState.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// The event that wakes a window's idle wait from another thread; nothing handles it.
Uint32 wakeEventType() {
    static const Uint32 type = [] {
        Uint32 own = SDL_RegisterEvents(1);
        return own == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : own;
    }();
    return type;
}

void wakeFrameLoop() {
    SDL_Event e{};
    e.type = wakeEventType();
    SDL_PushEvent(&e);
}

// Pictures a scene left behind that stay loaded: all of the game's, so the menu after a run and the
// run after a menu find theirs without decoding them in their first frame.
constexpr size_t kKeepUnusedPictureBytes = 16u << 20;

std::string noResourcesMessage(const std::vector<std::string>& looked) {
    if (looked.empty()) return "cannot find the game's resources: the program's own path is unknown";
    std::string places;
    for (const auto& place : looked) places += (places.empty() ? "" : ", ") + place;
    return "cannot find the game's resources (a folder holding res/) in " + places;
}

// Earlier builds kept the saves one folder deeper (borin/borin/); bring them up once, leaving the old
// copy where it was.
void adoptEarlierSaves(Log& log, const std::string& dataDir) {
    namespace fs = std::filesystem;
    fs::path earlier = fs::path(dataDir) / "borin" / "settings.json";
    fs::path now = fs::path(dataDir) / "settings.json";
    std::error_code ec;
    if (fs::exists(now, ec) || !fs::is_regular_file(earlier, ec)) return;
    fs::copy_file(earlier, now, ec);
    if (ec) {
        log.error("cannot bring the saves over from " + earlier.string() + ": " + ec.message());
    } else {
        log.info("saves brought over from " + earlier.string());
    }
}
}  // namespace

std::string Engine::playerDataDir() { return platformPlayerDataDir(); }

Engine::Engine(const EngineOptions& options)
    : options_(options),
      log_(trace_),
      device_(wallClock_),
      background_(log_),
      scheduler_(log_),
      touches_(log_),
      director_(log_, scheduler_, touches_),
      playerCanQuit_(options.playerCanQuit && !runsInPage()) {
    if (!trace_.open(options_.tracePath))
        throw std::runtime_error("cannot open the trace file " + options_.tracePath);
    log_.setLevel(options_.logLevel);
    FileUtils::ResourceLookup resources = FileUtils::findResourceRoot(options_.resourceRoot);
    if (!resources.found) throw std::runtime_error(noResourcesMessage(resources.looked));
    // The data directory is checked once, here: a game that cannot keep its saves says so and stops,
    // rather than failing at every write.
    std::string dataDir = options_.dataDir;
    if (dataDir.empty() && options_.headless) {
        // A scripted run never touches the player's saves.
        scratchDataDir_ = std::make_unique<ScratchDir>("borin-run");
        dataDir = scratchDataDir_->path();
    } else if (dataDir.empty()) {
        dataDir = playerDataDir();
        if (dataDir.empty())
            throw std::runtime_error("no data directory: XDG_DATA_HOME and HOME are unset and the user has no home folder");
    }
    if (std::string why = unusableFolderReason(dataDir); !why.empty())
        throw std::runtime_error("cannot use the data directory " + dataDir + ": " + why);

    if (options_.headless || options_.clockStart >= 0) {
        // Headless runs, and any run given a start, see a clock that moves with game time, so a
        // replay sees the same "now" twice.
        double start = options_.clockStart >= 0 ? options_.clockStart : wallClock_.now();
        gameClock_ = std::make_unique<GameTimeClock>(start);
        device_.setClock(*gameClock_);
    }
    device_.setProfile(options_.profile);

    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    files_ = std::make_unique<FileUtils>(log_);
    files_->setResourceRoot(resources.root);
    log_.info("resources: " + resources.root);
    if (options_.dataDir.empty() && !options_.headless) adoptEarlierSaves(log_, dataDir);
    // Absolute, so the paths the game logs and hands to the host mean the same from anywhere.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(dataDir, ec);
    files_->setWritablePath(ec ? dataDir : absolute.string());
    log_.debug("data directory: " + files_->writablePath() + (scratchDataDir_ ? " (removed at exit)" : ""));
    store_ = std::make_unique<KeyValueStore>(log_, trace_, options_.fileSystem ? *options_.fileSystem : savedFileSystem());
    store_->open(files_->writablePath() + "settings.json");
    // A window's frames never wait for the disk. A headless run writes through, so its trace (a
    // failed write's line among it) replays the same; so does a page, which has one thread.
    store_->setWritesBehind(!options_.headless && threadsAvailable());

    audio_ = std::make_unique<Audio>(log_, trace_, *files_);

    urls_ = std::make_unique<UrlOpener>(log_, trace_);
    urls_->setPlatform(options_.profile.platform);
    urls_->setHeadless(options_.headless);

    // A headless run on its fixed clock waits for background work, so it replays frame by frame. A
    // window's loop sleeps while nothing changes: finished work wakes it.
    background_.setWaitForAll(options_.headless);
    if (!options_.headless) {
        wakeEventType();
        background_.setWake(&wakeFrameLoop);
    }
    textures_ = std::make_unique<TextureCache>(log_, *files_, background_, kKeepUnusedPictureBytes);
    // A build that brings its own faces keeps them beside res/ (in the APK's assets on Android).
    fonts_ = std::make_unique<Fonts>(log_, (std::filesystem::path(resources.root) / "fonts").string());
    http_ = makeHttpClient(log_, trace_, options_.httpLimits);
    // On the page's one thread, where there is no other, a picture is written at once.
    pictures_ = std::make_unique<PictureWriter>(log_, options_.headless || !threadsAvailable());

    director_.setSceneListener([this](Scene& scene) {
        trace_.emit("scene", {{"name", scene.className()}});
        sceneReplaced_ = sceneReplaced_ || sceneEntered_;  // the first scene replaces nothing
        sceneEntered_ = true;
    });
}

Engine::~Engine() {
    // Handlers of transfers in flight belong to the game: none may run once it is going away.
    http_->cancelAll();
    // A picture asked for in the last frame is still made and handed over, so its save is not lost.
    renderLaterPictures();
    pictures_->finish();
    // Scenes hold textures and labels: let them go while the services they use still exist.
    director_.shutdown();
    pauseHint_.reset();
    if (window_) saveWindowState(log_, windowStatePath(), window_->state());
    window_.reset();
    offscreen_.reset();
}

bool Engine::openWindow(const std::string& title, const std::string& icon,
                        const std::function<std::vector<std::string>()>& firstPictures) {
    if (options_.headless) return false;
    // A page's icon is its site's: SDL would set none, and the picture would decode for nothing.
    const std::string windowIcon = runsInPage() ? "" : icon;
    // Before the window exists: SDL's activity asks Android for every orientation a resizable
    // window can take, overriding the manifest, unless it is told otherwise.
    if (options_.portraitOnly) SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (!startVideo(windowIcon, firstPictures)) {
        log_.error(std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    window_ = Window::create(log_, title, designSize_, options_.renderer, loadWindowState(log_, windowStatePath()));
    if (!window_) return false;
    if (windowIcon.empty()) return true;
    if (TexturePtr image = textures_->get(windowIcon)) SDL_SetWindowIcon(window_->sdl(), image->surface());
    return true;
}

bool Engine::startVideo(const std::string& icon, const std::function<std::vector<std::string>()>& firstPictures) {
    // Made before the threads below start: it changes the environment, which they read.
    EmptyComposeTable emptyTable;
    // SDL's video start waits on the display for tens of milliseconds: meanwhile fontconfig reads
    // the dozens of files it needs before its first answer, and the first frame's pictures decode.
    fonts_->prepareInBackground();
    if (threadsAvailable()) {
        std::vector<std::string> pictures;
        if (!icon.empty()) pictures.push_back(icon);
        if (firstPictures) {
            std::vector<std::string> first = firstPictures();
            pictures.insert(pictures.end(), first.begin(), first.end());
        }
        textures_->prefetch(pictures);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (emptyTable.active()) {
        // The environment goes back as the table goes, so those threads end first; they are
        // done well before the video start is.
        fonts_->finishPreparing();
        textures_->finishDecodingAhead();
    }
    return started;
}

std::string Engine::windowStatePath() const { return files_->writablePath() + "window.json"; }

void Engine::setPaused(PauseReason reason, bool paused) {
    bool& flag = reason == PauseReason::Player ? pausedByPlayer_ : pausedByBackground_;
    if (flag == paused) return;
    bool was = isPaused();
    flag = paused;
    if (was == isPaused()) return;
    std::string line = std::string(paused ? "paused" : "going on") +
                       (reason == PauseReason::Player ? " (the player)" : " (the window's focus)");
    // What the pause tells the player, with the hand it counts on.
    if (paused && !pauseHintText().empty()) line += ": " + pauseHintText();
    log_.debug(line);
}

bool Engine::isPausedBy(PauseReason reason) const {
    return reason == PauseReason::Player ? pausedByPlayer_ : pausedByBackground_;
}

void Engine::showFatalError(const std::string& text) {
    if (options_.headless) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Borin", text.c_str(), window_ ? window_->sdl() : nullptr) != 0)
        log_.error(std::string("cannot show a message box: ") + SDL_GetError());
}

void Engine::queueTouch(TouchPhase phase, int touchId, Vec2 location) {
    // A finger that lifts during a pause still lifts; one that lands or drags does not count, and
    // a long pause does not pile up drags.
    if (isPaused() && (phase == TouchPhase::Began || phase == TouchPhase::Moved)) return;
    pendingTouches_.push_back({phase, touchId, location});
}

void Engine::dispatchTouches() {
    auto touches = std::move(pendingTouches_);
    pendingTouches_.clear();
    for (const auto& t : touches) touches_.dispatch(t.phase, t.id, t.location, director_.runningScene());
}

void Engine::frame(double dt) {
    gameTime_ += dt;
    trace_.setTime(gameTime_);
    if (gameClock_) gameClock_->advance(dt);

    // In a frame of its own: a browser shows a frame only when the task that drew it ends.
    if (std::exchange(startAfterShown_, false)) startAfterFirstFrame();

    const bool running = !isPaused();
    if (running) {
        scheduler_.beginFrame();
        director_.beginFrame();
    }
    // Transfers go on while paused: one left standing would run into its time limits.
    http_->deliverEvents();
    store_->reportWrites();
    background_.deliver();
    pictures_->deliver();
    if (running) {
        dispatchTouches();
        director_.update(dt);
    }

    // The scene left behind is gone by now; its pictures go with it, before the frame is drawn so
    // their renderer-side copies go at once too.
    const bool replaced = std::exchange(sceneReplaced_, false);
    if (replaced) textures_->dropUnused();
    if (window_ && director_.runningScene()) {
        // Recorded first: a frame that looks like the one on screen is not drawn again.
        frameList_.clear();
        drawScreen(frameList_);
        window_->device().showFrame(designSize_, frameList_);
        if (!firstShownAt_) {
            firstShownAt_ = std::chrono::steady_clock::now();
            startAfterShown_ = true;
        }
    }
    // After the present, in the time the frame leaves before the next: the frame that asked for a
    // picture is on the screen as early as any other.
    renderLaterPictures();
    audio_->decodeNextAhead();
    if (replaced) returnFreedMemory();
}

void Engine::startAfterFirstFrame() {
    // The first frame plays no sound and reads no controller, and both take a while to start: the
    // sound device (and SDL_mixer, where it is a shared library) and the controllers' scan of the
    // input devices. Controllers plugged in already arrive as events of the next frames.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_->openDevice();
    else log_.info(std::string("no sound: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_.info(std::string("no game controllers: ") + SDL_GetError());
}

std::optional<double> Engine::quietFor() const {
    if (startAfterShown_ || !pendingTouches_.empty() || director_.getReplaceStatue() || background_.anyFinished() || pictures_->inFlight() ||
        !laterPictures_.empty())
        return 0.0;
    // Paused, nothing runs by itself: only an event can change the picture.
    if (isPaused() || director_.isPaused()) return std::nullopt;
    if (director_.hasRunningActions()) return 0.0;
    return scheduler_.nextDue();
}

bool Engine::wakeForWhatArrives() { return http_->wakeOnActivity(&wakeFrameLoop); }

void Engine::drawScreen(Canvas& canvas) {
    director_.runningScene()->visit(canvas, Transform{}, 255);
    if (!isPaused()) return;
    // Words would need a language: the scene dimmed, with the two bars of a pause sign.
    const Size d = designSize_;
    canvas.fillRect({0, 0, d.width, d.height}, {0, 0, 0}, 110);
    const double bar = d.width / 16, gap = bar, tall = bar * 3.5;
    const double x = d.width / 2 - gap / 2 - bar, y = d.height / 2 - tall / 2;
    canvas.fillRect({x, y, bar, tall}, {255, 255, 255}, 235);
    canvas.fillRect({x + bar + gap, y, bar, tall}, {255, 255, 255}, 235);
    if (Node* hint = pauseHint()) hint->visit(canvas, Transform{}, 255);
}

void Engine::setPauseHints(const std::string& byTouch, const std::string& byKeys) {
    pauseHintByTouch_ = byTouch;
    pauseHintByKeys_ = byKeys;
}

const std::string& Engine::pauseHintText() {
    // Asked at the pause, not at start-up: a touch screen may be known only once the window is open.
    if (!lastInput_) lastInput_ = touchScreenPresent() ? InputKind::Touch : InputKind::KeysOrMouse;
    return *lastInput_ == InputKind::Touch ? pauseHintByTouch_ : pauseHintByKeys_;
}

Node* Engine::pauseHint() {
    // Made at the first pause, and again when the player's hand changed: most runs never pause,
    // and need not load a face for the words.
    const std::string& text = pauseHintText();
    if (text.empty()) return nullptr;
    if (pauseHint_ && pauseHintShown_ == text) return pauseHint_.get();
    const Size d = designSize_;
    auto label = Label::create(*fonts_, text, "Arial", 30);
    label->setColor({255, 255, 255});
    const double margin = d.width / 16, wide = label->contentSize().width;
    if (wide > d.width - 2 * margin) label->setScale((d.width - 2 * margin) / wide);
    // Under the pause sign, whose bars stand 3.5 sixteenths of the width tall about the middle.
    label->setPosition(d.width / 2, d.height / 2 - d.width / 16 * 3.5);
    pauseHint_ = label;
    pauseHintShown_ = text;
    return pauseHint_.get();
}

double Engine::screenPixelsPerUnit() const {
    int w = device_.screenWidth(), h = device_.screenHeight();
    SDL_DisplayMode mode;
    if (window_) {
        int display = SDL_GetWindowDisplayIndex(window_->sdl());
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
    }
    if (w <= 0 || h <= 0 || designSize_.width <= 0 || designSize_.height <= 0) return 1;
    return std::min(w / designSize_.width, h / designSize_.height);
}

RenderDevice* Engine::renderDevice() {
    if (window_) return &window_->device();
    if (!offscreen_) offscreen_ = RenderDevice::createSoftware(log_);
    return offscreen_.get();
}

SurfacePtr Engine::renderRunningScene(int width, int height) { return renderRunningScene(width, height, nullptr); }

Engine::OverScene Engine::overRunningScene() const {
    const Scene* scene = director_.runningScene();
    if (!scene) return {};
    return {scene->worldTransform(), scene->isCascadeOpacityEnabled() ? scene->opacity() : 255.0};
}

SurfacePtr Engine::renderRunningScene(int width, int height, const Node* over) {
    Scene* scene = director_.runningScene();
    RenderDevice* device = renderDevice();
    if (!scene || !device) return nullptr;
    const OverScene at = overRunningScene();
    return device->renderToPicture(width, height, designSize_, [&](Canvas& canvas) {
        drawScreen(canvas);
        if (over) over->visit(canvas, at.world, at.opacity);
    });
}

void Engine::renderRunningSceneLater(int width, int height, std::function<void(SurfacePtr)> done, MakeNode over) {
    if (!window_ || !director_.runningScene()) {
        std::shared_ptr<Node> made = over ? over() : nullptr;
        done(renderRunningScene(width, height, made.get()));
        return;
    }
    LaterPicture later{width, height, {}, {}, std::move(done), std::move(over), overRunningScene()};
    drawScreen(later.drawn);
    for (const DrawList::Entry& e : later.drawn.entries()) {
        if (!e.texture) continue;
        std::shared_ptr<const Texture> held = e.owner.lock();
        if (!held) {
            // A picture nobody shares could go before the next frame: drawn now instead.
            std::shared_ptr<Node> made = later.over ? later.over() : nullptr;
            later.done(renderRunningScene(width, height, made.get()));
            return;
        }
        later.held.push_back(std::move(held));
    }
    laterPictures_.push_back(std::move(later));
}

void Engine::renderLaterPictures() {
    std::vector<LaterPicture> pictures = std::move(laterPictures_);
    laterPictures_.clear();
    for (LaterPicture& later : pictures) {
        std::shared_ptr<Node> over = later.over ? later.over() : nullptr;
        later.done(window_->device().renderToPicture(later.width, later.height, designSize_, [&](Canvas& canvas) {
            later.drawn.replay(canvas);
            if (over) over->visit(canvas, later.overAt.world, later.overAt.opacity);
        }));
    }
}

}  // namespace engine
