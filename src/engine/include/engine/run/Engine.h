// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The platform services in one place: log, trace, files, store, sound, device, timers, director, touch, HTTP, drawing.
#pragma once

#include "engine/run/BackgroundWork.h"
#include "engine/run/Device.h"
#include "engine/scene/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Geometry.h"
#include "engine/net/Http.h"
#include "engine/log/Log.h"
#include "engine/scene/Scheduler.h"
#include "engine/render/Texture.h"
#include "engine/scene/Touch.h"
#include "engine/log/Trace.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Audio;
class Canvas;
class FileSystem;
class FileUtils;
class Fonts;
class KeyValueStore;
class PictureWriter;
class RenderDevice;
class ScratchDir;
class TextureCache;
class UrlOpener;
class Window;

struct EngineOptions {
    bool headless = true;
    std::string dataDir;       // the writable directory; empty: a fresh one when headless, else the player's
    LogLevel logLevel = LogLevel::Normal;
    std::string tracePath;     // "-" for standard output; empty: no trace
    std::string resourceRoot;  // the directory that holds res/, tried alone; empty: looked for (FileUtils)
    DeviceProfile profile;
    double clockStart = -1;    // a clock that moves with game time from this Unix time; negative: headless from now, else the wall clock
    std::string renderer = "auto";
    FileSystem* fileSystem = nullptr;  // the store's file system; null: the operating system's
    HttpLimits httpLimits;
    bool portraitOnly = false;  // the system keeps the window upright however the device is held (phones)
    // Escape and closing the window quit the game. Never in a page, which has no quit: the game
    // does not end itself in a browser.
    bool playerCanQuit = true;
};

class Engine {
public:
    // The player's data directory: $XDG_DATA_HOME/borin/ on Linux (~/.local/share/borin/ when it is
    // unset, empty or relative), the system's own place for a game's data elsewhere; empty when
    // there is no home folder either.
    static std::string playerDataDir();

    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    Trace& trace() { return trace_; }
    Log& log() { return log_; }
    FileUtils& files() { return *files_; }
    KeyValueStore& store() { return *store_; }
    Audio& audio() { return *audio_; }
    Device& device() { return device_; }
    Random& random() { return device_.random(); }
    UrlOpener& urls() { return *urls_; }
    TextureCache& textures() { return *textures_; }
    Fonts& fonts() { return *fonts_; }
    Scheduler& scheduler() { return scheduler_; }
    TouchDispatcher& touches() { return touches_; }
    Director& director() { return director_; }
    HttpClient& http() { return *http_; }
    BackgroundWork& background() { return background_; }
    // Pixels a design unit on this screen: the display's when a window is open (so a window made
    // full screen later loses nothing), else the device's screen.
    double screenPixelsPerUnit() const;
    // Saves pictures away from the frame in a window, at once when headless.
    PictureWriter& pictures() { return *pictures_; }

    // The design area, fixed once at start-up before any scene exists.
    void setDesignSize(Size size) { designSize_ = size; }
    Size designSize() const { return designSize_; }

    // Opens the game window (not in headless mode) as the last launch left it, with the image `icon`
    // as its icon (none when empty: phones show the app's own, a page its own site's); false when no
    // window can be made. A missing icon is an error line, and the window opens without one. Its size
    // and full-screen state are saved as the engine closes. `firstPictures` lists what the first
    // scene shows at once: where threads can decode them while the window opens, they do; elsewhere
    // it is not asked, since listing them would only delay the first frame.
    bool openWindow(const std::string& title, const std::string& icon,
                    const std::function<std::vector<std::string>()>& firstPictures = {});
    // A failure that ends the game before it could show anything: a message box over the window,
    // so a player who started it from a desktop sees why. Nothing when headless.
    void showFatalError(const std::string& text);
    Window* window() { return window_.get(); }

    // Why the game stands still: the player asked for it, or the window went to the background.
    enum class PauseReason { Player, Background };
    // While any reason holds, frames still pass time, draw (with a pause notice over the scene) and
    // carry HTTP transfers on, but no touch, timer or action runs and no new touch begins; nothing
    // of it is made up later.
    void setPaused(PauseReason reason, bool paused);
    bool isPaused() const { return pausedByPlayer_ || pausedByBackground_; }
    bool isPausedBy(PauseReason reason) const;
    // The line under the pause sign, in the player's language: how to go on by touch, and how with
    // the keys and the mouse. The one for the player's last input shows; before any, the touch one
    // on a device with a touch screen.
    void setPauseHints(const std::string& byTouch, const std::string& byKeys);
    enum class InputKind { Touch, KeysOrMouse };
    void setLastInput(InputKind kind) { lastInput_ = kind; }
    // The pause hint that shows now.
    const std::string& pauseHintText();
    bool playerCanQuit() const { return playerCanQuit_; }

    // One frame: HTTP events, the store's writes and saved pictures, input, timers, actions, a pending scene replacement, then drawing in a
    // window; a frame that would show the same picture as the one before is not drawn. Once a window's
    // first frame is on the screen, the same frame opens the sound device and the game controllers.
    void frame(double dt);
    // When a window's first frame went to the screen; nullopt before, and without a window.
    std::optional<std::chrono::steady_clock::time_point> firstShownAt() const { return firstShownAt_; }
    // After a frame: how long from now nothing changes by itself, so a window can wait that long for
    // an event instead of drawing: 0 while anything runs (touches queued, actions, per-frame timers,
    // a scene replacement, finished background work, a picture being written), the time to the next
    // interval timer, or nullopt when only an event can change anything (paused, or no timer at
    // all). What arrives from elsewhere (a transfer's answer, background work done) wakes the wait
    // itself: see wakeForWhatArrives.
    std::optional<double> quietFor() const;
    // A window's loop is about to sleep: transfers in flight and background work wake it, from
    // their own threads, as soon as they have something for a frame. False when a transfer cannot
    // be watched: then the loop must not sleep.
    bool wakeForWhatArrives();
    double gameTime() const { return gameTime_; }

    // Queues a touch for the next frame's input step; `location` is in design units.
    void queueTouch(TouchPhase phase, int touchId, Vec2 location);
    // The input step: delivers the queued touches to the running scene.
    void dispatchTouches();

    // The running scene drawn into a picture of `width` x `height` pixels, as the window shows it.
    SurfacePtr renderRunningScene(int width, int height);
    // The same picture of the scene as it stands now, handed to `done` (nullptr: an error line says
    // why). In a window only what it draws is taken now, and the pixels are made once the frame has
    // been presented, so no frame's present waits for them; headless, at once. What `over` makes
    // (nodes in the scene's own units, such as a caption's labels) is drawn on top of it: in a window
    // it too is made after the present.
    using MakeNode = std::function<std::shared_ptr<Node>()>;
    void renderRunningSceneLater(int width, int height, std::function<void(SurfacePtr)> done, MakeNode over = {});
    // The renderer for pictures: the window's, or a software one made on first use when headless.
    RenderDevice* renderDevice();

private:
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 location;
    };

    // SDL's video, with `pictures` decoded meanwhile; false when it cannot start.
    bool startVideo(const std::string& icon, const std::function<std::vector<std::string>()>& firstPictures);

    EngineOptions options_;
    Trace trace_;
    Log log_;
    WallClock wallClock_;
    std::unique_ptr<GameTimeClock> gameClock_;
    Device device_;
    // Outlives every service below, which may still write into it as they go.
    std::unique_ptr<ScratchDir> scratchDataDir_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<UrlOpener> urls_;
    BackgroundWork background_;  // its work never touches the cache; what would follow is dropped unrun
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Fonts> fonts_;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    Director director_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<PictureWriter> pictures_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> offscreen_;
    Size designSize_{640, 1136};
    double gameTime_ = 0;
    // Beside the saves, apart from the game's own keys.
    std::string windowStatePath() const;
    // The running scene, and the pause notice over it while paused.
    void drawScreen(Canvas& canvas);
    // What the first frame does not need, started once it is on the screen.
    void startAfterFirstFrame();
    Node* pauseHint();

    std::vector<QueuedTouch> pendingTouches_;
    DrawList frameList_;  // the frame being drawn; its room is used again
    bool pausedByPlayer_ = false;
    bool pausedByBackground_ = false;
    std::string pauseHintByTouch_;
    std::string pauseHintByKeys_;
    std::optional<InputKind> lastInput_;
    std::string pauseHintShown_;  // the text pauseHint_ was made with
    std::shared_ptr<Node> pauseHint_;
    bool playerCanQuit_;
    // A scene was replaced this frame: what it alone used can go once the frame is drawn.
    bool sceneReplaced_ = false;
    bool sceneEntered_ = false;  // any scene yet
    std::optional<std::chrono::steady_clock::time_point> firstShownAt_;
    bool startAfterShown_ = false;  // the sound and the controllers start with the next frame
    // Where a node over the scene is drawn: in the scene's units, at the opacity it hands its children.
    struct OverScene {
        Transform world;
        double opacity = 255;
    };
    OverScene overRunningScene() const;
    // The running scene's picture with `over` on top of it.
    SurfacePtr renderRunningScene(int width, int height, const Node* over);
    // Pictures of the scene asked for in a window, drawn after the frame's present.
    struct LaterPicture {
        int width, height;
        DrawList drawn;
        std::vector<std::shared_ptr<const Texture>> held;  // its pictures, kept alive until it is drawn
        std::function<void(SurfacePtr)> done;
        MakeNode over;
        OverScene overAt;
    };
    std::vector<LaterPicture> laterPictures_;
    void renderLaterPictures();
};

}  // namespace engine
