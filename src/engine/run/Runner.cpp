// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/run/Runner.h"

#include "input/Controllers.h"
#include "engine/run/Engine.h"
#include "engine/run/ErrorReport.h"
#include "engine/log/LogText.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"
#include "engine/storage/KeyValueStore.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;
// A stall (a dragged window, a debugger) must not throw the ball through a spike in one step.
constexpr double kMaxFrameDt = 1.0 / 15.0;
constexpr int kMouseTouch = 1;
constexpr int kScriptTouch = 3;
constexpr int kTapTouch = 4;
constexpr int kSpaceTouch = 5;
constexpr int kUpTouch = 6;
constexpr int kPadTouchBase = 50;  // a controller's A, by its instance id
constexpr int kFingerTouchBase = 100;
// Frames after which a run counts as settled: its pictures are on the renderer.
constexpr long long kSettledFrames = 60;

using SteadyClock = std::chrono::steady_clock;

// The keys the game knows, by the names the game and the script use.
struct KeyName {
    SDL_Keycode code;
    const char* name;
};
constexpr KeyName kKeys[] = {{SDLK_SPACE, "Space"},    {SDLK_UP, "Up"},    {SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "Return"},
                             {SDLK_ESCAPE, "Escape"}, {SDLK_F11, "F11"}, {SDLK_m, "M"},           {SDLK_p, "P"}};

bool isModifier(SDL_Keycode k) {
    switch (k) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
        case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
            return true;
        default: return false;
    }
}
}  // namespace

Runner::Runner(Engine& engine, RunOptions options)
    : engine_(engine), options_(std::move(options)), controllers_(std::make_unique<Controllers>(engine.log())) {
    // A phone may stop the game's thread, or end it, right after warning of the background, before
    // the loop takes the warning from the queue: the saves on their way reach the disk on the
    // warning's own thread.
    if (!engine_.headless()) {
        SDL_AddEventWatch(&Runner::watchForBackground, this);
        watchingBackground_ = true;
    }
}

Runner::~Runner() {
    if (watchingBackground_) SDL_DelEventWatch(&Runner::watchForBackground, this);
}

int Runner::watchForBackground(void* runner, SDL_Event* e) {
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND)
        static_cast<Runner*>(runner)->engine_.store().waitForWrites();
    return 1;
}

size_t Runner::controllerCount() const { return controllers_->count(); }

int Runner::run() {
    if (engine_.headless()) return runHeadless();
    return runInWindow();
}

bool Runner::step(double dt) {
    if (quit_ || timeUp()) return false;
    applyScriptEvents(engine_.gameTime() + dt);
    if (quit_) return false;
    frame(dt);
    return !quit_ && !timeUp();
}

bool Runner::timeUp() const {
    if (!options_.seconds) return false;
    return engine_.gameTime() + kTimeEpsilon >= *options_.seconds;
}

void Runner::frame(double dt) {
    if (options_.stats) stats_.frameStarted(SteadyClock::now());
    if (frameHook_) frameHook_(dt);
    engine_.frame(dt);
    // A window's first frame is on the screen before the sound device opens in the same frame.
    if (options_.stats && frames_ == 0) stats_.firstFrameShown(engine_.firstShownAt().value_or(SteadyClock::now()));
    if (options_.stats && frames_ == kSettledFrames && engine_.window()) settled_ = engine_.window()->device().counts();
    ++frames_;
}

std::string Runner::renderReport() const {
    const RenderDevice::Counts now = engine_.window()->device().counts();
    auto perFrame = [](unsigned long long what, unsigned long long frames) {
        return frames ? static_cast<double>(what) / static_cast<double>(frames) : 0.0;
    };
    const unsigned long long frames = now.frames - settled_.frames;
    char line[200];
    std::snprintf(line, sizeof line,
                  "render: %llu frames drawn, %.1f draw calls a drawn frame, %llu uploads, %.3f a drawn frame after "
                  "the first second",
                  now.frames, perFrame(now.draws, now.frames), now.uploads, perFrame(now.uploads - settled_.uploads, frames));
    return line;
}

int Runner::runHeadless() {
    const double step = 1.0 / options_.fps;
    auto start = SteadyClock::now();
    while (!quit_ && !timeUp()) {
        // Frame k stands at time k/fps: script events up to that time reach its input step.
        double frameTime = static_cast<double>(frames_ + 1) * step;
        applyScriptEvents(frameTime);
        if (quit_) break;
        frame(step);
        if (options_.realtime) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(frameTime));
        }
    }
    return finish() ? 0 : 1;
}

void Runner::applyScriptEvents(double upTo) {
    Scene* scene = engine_.director().runningScene();
    Vec2 centre{engine_.designSize().width / 2, engine_.designSize().height / 2};
    while (nextScript_ < options_.script.size() && options_.script[nextScript_].time <= upTo + kTimeEpsilon) {
        const ScriptEvent& ev = options_.script[nextScript_++];
        Vec2 at = ev.point.value_or(centre);
        switch (ev.kind) {
            case ScriptEvent::Kind::Down: touch(TouchPhase::Began, kScriptTouch, at); break;
            case ScriptEvent::Kind::Up: touch(TouchPhase::Ended, kScriptTouch, at); break;
            case ScriptEvent::Kind::TapPoint:
                touch(TouchPhase::Began, kTapTouch, at);
                touch(TouchPhase::Ended, kTapTouch, at);
                break;
            case ScriptEvent::Kind::TapName: {
                Node* node = scene ? scene->findByName(ev.name) : nullptr;
                if (!node) {
                    engine_.log().error("script: no node named " + printableText(ev.name) + " in the running scene");
                    break;
                }
                Size s = node->contentSize();
                Vec2 c = node->convertToWorldSpace({s.width / 2, s.height / 2});
                touch(TouchPhase::Began, kTapTouch, c);
                touch(TouchPhase::Ended, kTapTouch, c);
                break;
            }
            case ScriptEvent::Kind::Key:
                key(ev.name, true, fingerForKey(ev.name));
                key(ev.name, false, fingerForKey(ev.name));
                break;
            case ScriptEvent::Kind::Quit: quit_ = true; break;
        }
        if (quit_) break;
    }
}

int Runner::fingerForKey(const std::string& name) {
    if (name == "Space") return kSpaceTouch;
    if (name == "Up") return kUpTouch;
    if (name == "A") return kPadTouchBase;  // the script's controller
    return 0;
}

void Runner::key(const std::string& name, bool down, int finger) {
    Vec2 centre{engine_.designSize().width / 2, engine_.designSize().height / 2};
    if (!down) {
        // A key held as a finger lifts it, whatever happened meanwhile.
        if (keyFingers_.erase(finger)) engine_.queueTouch(TouchPhase::Ended, finger, centre);
        return;
    }
    if (name == "F11") {
        if (Window* w = engine_.window()) w->toggleFullscreen();
        return;
    }
    if (name == "P") {
        engine_.setPaused(Engine::PauseReason::Player, !engine_.isPausedBy(Engine::PauseReason::Player));
        return;
    }
    if (engine_.isPaused()) {
        // The sound key acts on a pause, and Escape quits where the player can quit; every other
        // key goes on, and does nothing more.
        if (name == "M") {
            if (keyHandler_) runGuarded(engine_.log(), [&] { keyHandler_(name); });
        } else if (name == "Escape") {
            if (engine_.playerCanQuit()) quit_ = true;
        } else {
            goOnFromPause();
        }
        return;
    }
    // The game first: a dialog may take a key that otherwise is a finger or quits. A fault in the
    // game's handler is reported, and the key goes on as one the game did not use.
    bool used = false;
    if (keyHandler_) runGuarded(engine_.log(), [&] { used = keyHandler_(name); });
    if (used) return;
    if (finger) {
        // Each of these is a finger anywhere on the screen.
        if (keyFingers_.insert(finger).second) engine_.queueTouch(TouchPhase::Began, finger, centre);
        return;
    }
    // A page has no quit: there Escape only closes a dialog and pauses a run, which the game does.
    if (name == "Escape" && engine_.playerCanQuit()) quit_ = true;
}

bool Runner::goOnFromPause() {
    // A window in the background cannot be played; only the player's own pause ends here.
    if (!engine_.isPausedBy(Engine::PauseReason::Player) || engine_.isPausedBy(Engine::PauseReason::Background))
        return false;
    engine_.setPaused(Engine::PauseReason::Player, false);
    return true;
}

void Runner::touch(TouchPhase phase, int id, Vec2 at) {
    // A finger that lands on a pause ends it, and is no finger in the game.
    if (phase == TouchPhase::Began && goOnFromPause()) return;
    engine_.queueTouch(phase, id, at);
}

bool Runner::finish() {
    if (options_.stats) engine_.log().info(stats_.report(SteadyClock::now()));
    if (options_.stats && engine_.window()) engine_.log().info(renderReport());
    bool ok = true;
    if (!options_.dumpPath.empty()) {
        Scene* scene = engine_.director().runningScene();
        std::string text = (scene ? scene->dump().dump(2) : "null") + "\n";
        if (options_.dumpPath == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                engine_.log().error("cannot write the node dump to standard output");
                ok = false;
            }
        } else {
            std::ofstream out(options_.dumpPath);
            out << text;
            out.flush();
            if (!out) {
                engine_.log().error("cannot write the node dump to " + options_.dumpPath);
                ok = false;
            }
        }
    }
    if (!options_.screenshotPath.empty()) {
        const Device& d = engine_.device();
        SurfacePtr picture = engine_.renderRunningScene(d.screenWidth(), d.screenHeight());
        if (!picture || !savePng(engine_.log(), picture.get(), options_.screenshotPath)) {
            engine_.log().error("cannot write the screenshot " + options_.screenshotPath);
            ok = false;
        }
    }
    return ok;
}

void Runner::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Runner::noteInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN: engine_.setLastInput(Engine::InputKind::Touch); break;
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's mouse twin is the finger's.
            if (e.button.which != SDL_TOUCH_MOUSEID) engine_.setLastInput(Engine::InputKind::KeysOrMouse);
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN: engine_.setLastInput(Engine::InputKind::KeysOrMouse); break;
        default: break;
    }
}

void Runner::handleEvent(const SDL_Event& e) {
    noteInput(e);
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            // Reports what the watch above waited for, and finishes what was stored since.
            engine_.store().finishWrites();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            redrawNextFrame();
            break;
        // A drawing surface made again (a phone's, on resume) holds nothing of the last frame.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redrawNextFrame(); break;
        case SDL_WINDOWEVENT: windowEvent(e); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: mouseEvent(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: fingerEvent(e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: keyboardEvent(e); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllerEvent(e); break;
        default: break;
    }
}

void Runner::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            redrawNextFrame();
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: redrawNextFrame(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine_.setPaused(Engine::PauseReason::Background, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Back from the background still paused, until the player's hand is back: a touch or a key.
            if (engine_.isPausedBy(Engine::PauseReason::Background)) engine_.setPaused(Engine::PauseReason::Player, true);
            engine_.setPaused(Engine::PauseReason::Background, false);
            break;
        case SDL_WINDOWEVENT_EXPOSED: redrawNextFrame(); break;
        default: break;
    }
}

void Runner::redrawNextFrame() {
    if (Window* window = engine_.window()) window->device().invalidate();
}

void Runner::mouseEvent(const SDL_Event& e) {
    Window* window = engine_.window();
    if (!window) return;
    RenderDevice& device = window->device();
    // A touch screen's synthetic mouse twin is dropped: the finger events carry it.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        engine_.queueTouch(TouchPhase::Moved, kMouseTouch, device.windowToDesign(e.motion.x, e.motion.y));
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (!device.insideDesign(e.button.x, e.button.y)) return;
        mouseDown_ = true;
        touch(TouchPhase::Began, kMouseTouch, device.windowToDesign(e.button.x, e.button.y));
    } else if (mouseDown_) {
        mouseDown_ = false;
        engine_.queueTouch(TouchPhase::Ended, kMouseTouch, device.windowToDesign(e.button.x, e.button.y));
    }
}

void Runner::fingerEvent(const SDL_Event& e) {
    Window* window = engine_.window();
    if (!window) return;
    RenderDevice& device = window->device();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl(), &w, &h);
    int px = static_cast<int>(e.tfinger.x * w), py = static_cast<int>(e.tfinger.y * h);
    int id = kFingerTouchBase + static_cast<int>(e.tfinger.fingerId % 1000);
    if (e.type == SDL_FINGERDOWN && !device.insideDesign(px, py)) return;
    TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
    touch(phase, id, device.windowToDesign(px, py));
}

void Runner::keyboardEvent(const SDL_Event& e) {
    if (e.key.repeat) return;
    bool down = e.type == SDL_KEYDOWN;
    SDL_Keycode k = e.key.keysym.sym;
    if (down && k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        if (Window* window = engine_.window()) window->toggleFullscreen();
        return;
    }
    for (const auto& known : kKeys) {
        if (known.code != k) continue;
        key(known.name, down, fingerForKey(known.name));
        return;
    }
    // Any other key goes on from a pause, letters and all; a modifier alone is half of a chord
    // (Alt+Return, Alt+Tab) and does not.
    if (down && engine_.isPaused() && !isModifier(k)) goOnFromPause();
}

void Runner::controllerEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        controllers_->added(e.cdevice.which);
        return;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A controller pulled out with A held lets go of its finger.
        SDL_JoystickID pad = e.cdevice.which;
        key("A", false, kPadTouchBase + static_cast<int>(pad % 1000));
        controllers_->removed(pad);
        return;
    }
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: key("A", down, kPadTouchBase + static_cast<int>(e.cbutton.which % 1000)); break;
        case SDL_CONTROLLER_BUTTON_B: key("B", down, 0); break;
        case SDL_CONTROLLER_BUTTON_START: key("Start", down, 0); break;
        default: break;
    }
}

int Runner::runWindowed() {
    Window* window = engine_.window();
    if (!window) return 1;
    SDL_DisplayMode mode{};
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(window->sdl(), &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / refresh));
    auto last = SteadyClock::now();
    auto deadline = last + period;
    while (!quit_ && !timeUp()) {
        pollEvents();
        if (quit_) break;
        if (minimized_ || window->minimized()) {
            // The frame loop stands still while nobody can see it; game time does not move.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SteadyClock::now();
            deadline = last + period;
            wait_ = {};
            continue;
        }
        auto now = SteadyClock::now();
        double dt = std::min(std::chrono::duration<double>(now - last).count(), frameDtLimit());
        last = now;
        applyScriptEvents(engine_.gameTime() + dt);
        // The script's quit ends the run here, as headless: no frame after it, and no wait.
        if (quit_) break;
        frame(dt);
        if (waitWhileQuiet(period)) {
            // Woken at once (a transfer's bytes as they come): still no more frames than the display shows.
            std::this_thread::sleep_until(now + period);
            deadline = SteadyClock::now() + period;
            continue;
        }
        // Vsync does not block on every backend: wait for the display's next frame by deadline.
        now = SteadyClock::now();
        if (now < deadline) {
            std::this_thread::sleep_until(deadline);
            deadline += period;
        } else {
            deadline = now + period;
        }
    }
    return finish() ? 0 : 1;
}

double Runner::frameDtLimit() {
    Wait wait = std::exchange(wait_, {});
    // A pause that ended during the wait makes up none of it.
    if (!wait.waited || (wait.paused && !engine_.isPaused())) return kMaxFrameDt;
    // Nothing moved while we waited: the time passes whole, so the timers that were waiting fire on
    // time. A wait on nothing but events gives no time to make up.
    return wait.bound ? *wait.bound + kMaxFrameDt : kMaxFrameDt;
}

bool Runner::waitWhileQuiet(SteadyClock::duration period) {
    // The built-in player acts on frames of its own.
    if (frameHook_) return false;
    std::optional<double> bound = engine_.quietFor();
    auto until = [&bound](double t) { bound = bound ? std::min(*bound, t) : t; };
    if (nextScript_ < options_.script.size()) until(options_.script[nextScript_].time - engine_.gameTime());
    if (options_.seconds) until(*options_.seconds - engine_.gameTime());
    // Whatever comes within a display frame is drawn by the next one anyway.
    if (bound && *bound <= std::chrono::duration<double>(period).count()) return false;
    // What comes from elsewhere wakes the wait; what cannot keeps the loop going.
    if (!engine_.wakeForWhatArrives()) return false;
    auto start = SteadyClock::now();
    if (options_.stats) stats_.waitBegan(start);
    wait_ = {true, engine_.isPaused(), bound};
    if (!bound) {
        SDL_WaitEvent(nullptr);
        return true;
    }
    auto end = start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(*bound));
    // SDL counts whole milliseconds; the clock makes up the rest.
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
    if (ms > 0 && SDL_WaitEventTimeout(nullptr, ms)) return true;
    std::this_thread::sleep_until(end);
    return true;
}

}  // namespace engine
