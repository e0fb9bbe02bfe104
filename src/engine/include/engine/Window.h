// The game's desktop window: resizable, HiDPI-aware, as large as the screen allows, with its renderer.
#pragma once

#include "Geometry.h"
#include "RenderDevice.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Log;

class Window {
public:
    // Needs SDL's video subsystem. Opens at the largest size with the design's aspect that fits the
    // usable display area; nullptr and an error line when no window or renderer can be made.
    static std::unique_ptr<Window> create(Log& log, const std::string& title, Size design,
                                          const std::string& rendererChoice);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& device() { return *device_; }
    // Desktop full screen (the display's own mode, no mode switch) and back.
    void toggleFullscreen();
    bool minimized() const;
    SDL_Window* sdl() const { return window_.get(); }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    Window() = default;

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<RenderDevice> device_;  // declared after the window: goes first
};

}  // namespace engine
