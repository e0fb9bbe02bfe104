// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The frame loop: a fixed-step headless run driven by a script, or a paced window fed by mouse, touch and keys.
#pragma once

#include "engine/run/FrameStats.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/render/RenderDevice.h"
#include "engine/input/Script.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class Controllers;
class Engine;

struct RunOptions {
    double fps = 60;                // headless frame rate
    std::optional<double> seconds;  // quit after this much game time
    bool realtime = false;          // headless: pace frames to the wall clock
    std::vector<ScriptEvent> script;
    std::string screenshotPath;     // PNG of the last frame, at exit
    std::string dumpPath;           // the running scene's node tree, at exit; "-" for standard output
    bool stats = false;             // log what the run cost, at exit
    // When the program started, for the stats' time to the first frame; by default when these were made.
    FrameStats::Clock::time_point programStart = FrameStats::Clock::now();
    bool fixedStep = false;         // in a browser: every frame is 1/fps of game time, for replays
};

class Runner {
public:
    // A game key ("Return", "M", "Escape", ...); returns true when the game used it. It runs
    // guarded: what it throws is reported and the game goes on.
    using KeyHandler = std::function<bool(const std::string& key)>;
    // Called at the start of every frame, before input; the built-in player hangs here.
    using FrameHook = std::function<void(double dt)>;

    Runner(Engine& engine, RunOptions options);
    ~Runner();
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // Runs until quit or the time limit; returns the process exit status: 1 when a dump or a
    // screenshot could not be written.
    int run();

    // One event from SDL's queue: window, mouse, touch, keyboard and controllers. The window's loop
    // feeds it; a test hands in made-up events and steps the engine itself.
    void handleEvent(const SDL_Event& e);
    // Which hand the player last used, a finger or keys and the mouse, for the pause's hint. Every
    // event handed in is noted; a loop that takes an event itself notes it here.
    void noteInput(const SDL_Event& e);
    size_t controllerCount() const;
    // Whether the loop stops after this frame: the window closed, Escape unused where the player can
    // quit, the script's quit.
    bool quitRequested() const { return quit_; }

    // For a loop that something else paces (the browser's), with the events already handed in:
    // the script's events and one frame of `dt`. False once the run is over; then `end` writes
    // what the run leaves behind and gives the exit status.
    bool step(double dt);
    int end() { return finish() ? 0 : 1; }
    const RunOptions& options() const { return options_; }

private:
    // An event watch: waits for the saves on their way when the system warns of the background.
    static int watchForBackground(void* runner, SDL_Event* e);
    int runHeadless();
    // The platform's frame loop for a window: runWindowed, or a browser's, which draws only once
    // control goes back to it and calls each frame itself.
    int runInWindow();
    int runWindowed();
    void applyScriptEvents(double upTo);
    void frame(double dt);
    // Writes what the run was asked to leave behind; false when any of it failed.
    bool finish();
    bool timeUp() const;
    // One line for `stats`: frames drawn, draw calls and uploads to the renderer.
    std::string renderReport() const;
    // A key press or release from the keyboard, a controller or the script. `finger` is the touch
    // the key stands for when the game does not use it, or 0 for none.
    void key(const std::string& name, bool down, int finger);
    // Ends the player's pause, when that is the only one; true when it did.
    bool goOnFromPause();
    // Every touch of the player's, from the mouse, a touch screen or the script.
    void touch(TouchPhase phase, int id, Vec2 at);
    static int fingerForKey(const std::string& name);
    void pollEvents();
    // After a frame of a window: when nothing will change for longer than a display frame, waits
    // for an event (background work and transfers in flight send one as they have something), the
    // next timer, script event or the time limit, and returns true.
    bool waitWhileQuiet(std::chrono::steady_clock::duration period);
    // The longest dt the next frame of a window may take: a stall must not throw the ball through a
    // spike, but a wait while nothing moved passes whole.
    double frameDtLimit();
    // What is on screen may be lost (a surface made again, a window shown or resized): the next
    // frame is drawn even when it is the same as the last.
    void redrawNextFrame();
    // handleEvent's parts, one kind of device each.
    void windowEvent(const SDL_Event& e);
    void mouseEvent(const SDL_Event& e);
    void fingerEvent(const SDL_Event& e);
    void keyboardEvent(const SDL_Event& e);
    void controllerEvent(const SDL_Event& e);

    Engine& engine_;
    RunOptions options_;
    KeyHandler keyHandler_;
    FrameHook frameHook_;
    size_t nextScript_ = 0;
    long long frames_ = 0;
    FrameStats stats_{options_.programStart};
    RenderDevice::Counts settled_;  // the window's counts after the first second
    bool watchingBackground_ = false;  // so the runner's end need not ask an engine that may be gone
    bool quit_ = false;
    bool mouseDown_ = false;
    std::set<int> keyFingers_;  // the keys and controller buttons held as fingers
    bool minimized_ = false;
    struct Wait {
        bool waited = false;
        bool paused = false;          // the engine was paused as the wait began
        std::optional<double> bound;  // what it waited for at most; none: an event alone
    };
    Wait wait_;  // the wait after the last frame
    std::unique_ptr<Controllers> controllers_;
};

}  // namespace engine
