// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/render/Window.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Room for the title bar and frame, which the usable bounds do not leave out.
constexpr int kMarginX = 16;
constexpr int kMarginY = 64;

// The display area a window may take, when SDL knows it.
std::optional<SDL_Rect> usableBounds() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return std::nullopt;
    return usable;
}

}  // namespace

Size Window::defaultSize(Size design) {
    std::optional<SDL_Rect> usable = usableBounds();
    if (!usable) return {std::floor(design.width), std::floor(design.height)};
    double fit = std::min((usable->w - kMarginX) / design.width, (usable->h - kMarginY) / design.height);
    fit = std::max(fit, 0.1);
    return {std::max(1.0, std::floor(design.width * fit)), std::max(1.0, std::floor(design.height * fit))};
}

namespace {

// As the last launch left it, shrunk to a smaller screen than then; else the default.
Size openingSize(Size design, const std::optional<WindowState>& saved) {
    if (!saved) return Window::defaultSize(design);
    Size size{static_cast<double>(saved->width), static_cast<double>(saved->height)};
    if (std::optional<SDL_Rect> usable = usableBounds()) {
        size.width = std::min(size.width, static_cast<double>(usable->w - kMarginX));
        size.height = std::min(size.height, static_cast<double>(usable->h - kMarginY));
    }
    return size;
}

}  // namespace

std::unique_ptr<Window> Window::create(Log& log, const std::string& title, Size design,
                                       const std::string& rendererChoice,
                                       const std::optional<WindowState>& saved) {
    if (!(design.width > 0) || !(design.height > 0)) {
        log.error("cannot open a window for an empty design size");
        return nullptr;
    }
    Size size = openingSize(design, saved);
    std::unique_ptr<Window> window(new Window());
    window->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           static_cast<int>(size.width), static_cast<int>(size.height),
                                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window->window_) {
        log.error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // Small enough to tuck away, big enough that the letterboxed game stays readable.
    SDL_SetWindowMinimumSize(window->sdl(), std::max(1, static_cast<int>(design.width / 8)),
                             std::max(1, static_cast<int>(design.height / 8)));
    SDL_GetWindowSize(window->sdl(), &window->windowedWidth_, &window->windowedHeight_);
    window->device_ = RenderDevice::createForWindow(log, window->sdl(), rendererChoice);
    if (!window->device_) return nullptr;
    if (saved && saved->fullscreen) window->toggleFullscreen();
    return window;
}

Window::~Window() = default;

void Window::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }

bool Window::fullscreen() const { return SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void Window::toggleFullscreen() {
    bool full = fullscreen();
    if (!full) SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every video driver gives the window its size back; a window opened full screen never had one.
    if (full) SDL_SetWindowSize(window_.get(), windowedWidth_, windowedHeight_);
}

WindowState Window::state() const {
    WindowState s;
    s.fullscreen = fullscreen();
    if (s.fullscreen) {
        s.width = windowedWidth_;
        s.height = windowedHeight_;
    } else {
        SDL_GetWindowSize(window_.get(), &s.width, &s.height);
    }
    return s;
}

bool Window::minimized() const {
    return SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
}

}  // namespace engine
