// The frame loop: a fixed-step headless run driven by a script, or a paced window fed by mouse, touch and keys.
#pragma once

#include "Script.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct RunOptions {
    double fps = 60;                // headless frame rate
    std::optional<double> seconds;  // quit after this much game time
    bool realtime = false;          // headless: pace frames to the wall clock
    std::vector<ScriptEvent> script;
    std::string screenshotPath;     // PNG of the last frame, at exit
    std::string dumpPath;           // the running scene's node tree, at exit; "-" for standard output
};

class Runner {
public:
    // A game key ("Return", "M", "Escape", ...); returns true when the game used it.
    using KeyHandler = std::function<bool(const std::string& key)>;
    // Called at the start of every frame, before input; the built-in player hangs here.
    using FrameHook = std::function<void(double dt)>;

    Runner(Engine& engine, RunOptions options) : engine_(engine), options_(std::move(options)) {}
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // Runs until quit or the time limit; returns the process exit status.
    int run();

private:
    int runHeadless();
    int runWindowed();
    void applyScriptEvents(double upTo);
    void frame(double dt);
    void finish();
    bool timeUp() const;
    // A key press or release from the keyboard, a controller or the script.
    void key(const std::string& name, bool down);
    void pollEvents();

    Engine& engine_;
    RunOptions options_;
    KeyHandler keyHandler_;
    FrameHook frameHook_;
    size_t nextScript_ = 0;
    long long frames_ = 0;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool keyFingerDown_ = false;
    bool minimized_ = false;
    bool focused_ = true;
};

}  // namespace engine
