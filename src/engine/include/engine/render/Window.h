// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's desktop window: resizable, HiDPI-aware, as large as the screen allows, with its renderer.
#pragma once

#include "engine/scene/Geometry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/WindowState.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Log;

class Window {
public:
    // Needs SDL's video subsystem. Opens as `saved` left it (shrunk to fit the usable display area),
    // else at the largest size with the design's aspect that fits it; nullptr and an error line when
    // no window or renderer can be made.
    static std::unique_ptr<Window> create(Log& log, const std::string& title, Size design,
                                          const std::string& rendererChoice,
                                          const std::optional<WindowState>& saved = std::nullopt);
    // The size in whole pixels a new window opens at with nothing saved: the largest with the
    // design's aspect that fits the usable display.
    static Size defaultSize(Size design);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& device() { return *device_; }
    // Desktop full screen (the display's own mode, no mode switch) and back.
    void toggleFullscreen();
    bool fullscreen() const;
    bool minimized() const;
    // What the next launch should open as.
    WindowState state() const;
    SDL_Window* sdl() const { return window_.get(); }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    Window() = default;

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to come back to from full screen
    std::unique_ptr<RenderDevice> device_;  // declared after the window: goes first
};

}  // namespace engine
