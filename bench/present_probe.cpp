// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Preloaded into the game or a floor (LD_PRELOAD), it notes every present as it returns (an
// SDL_RenderPresent, or an SDL_UpdateWindowSurfaceRects, by which the game's software renderer sends
// only what changed; SDL_RenderPresent calls SDL's own inside, unseen by the probe):
// the wall time, the process's CPU over all its threads and, when BORIN_PRESENTS_SERVER names its
// PID, the display server's CPU. At exit it writes them to the file BORIN_PRESENTS names, one present
// a line (`present WALL_NS CPU_NS SERVER_NS TURNS WAITS WORK_NS`) after a `start WALL_NS` line: when the program began,
// its static initialisation less the CPU it had used by then. TURNS counts the calls of SDL_PollEvent
// that found the queue empty (every loop turn ends its polling so), WAITS the waits for an event,
// WORK_NS the main thread's CPU from the last such call to the present. With BORIN_PRESENTS_PICTURE
// set, the window surface a software renderer presented is saved there (BMP) after every present,
// so the file holds the last frame shown: for comparing builds' pictures of a frame that stands. Both programs are measured by the same
// outside code, so neither's own bookkeeping is in the figures. bench/present_report reads the file.
#include "PresentLog.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long nanos(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The display server's CPU time so far: the first field of its schedstat, in nanoseconds. Xvfb
// draws on one thread, its leader, whose figure this is; the file stays open so a read is one pread.
class ServerCpu {
public:
    ServerCpu() {
        const char* pid = std::getenv("BORIN_PRESENTS_SERVER");
        if (!pid || !*pid) return;
        std::string path = std::string("/proc/") + pid + "/schedstat";
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) std::fprintf(stderr, "present probe: cannot read %s\n", path.c_str());
    }
    ~ServerCpu() {
        if (fd_ >= 0) close(fd_);
    }
    ServerCpu(const ServerCpu&) = delete;
    ServerCpu& operator=(const ServerCpu&) = delete;

    long long now() const {
        if (fd_ < 0) return 0;
        char text[96];
        ssize_t n = pread(fd_, text, sizeof text - 1, 0);
        if (n <= 0) return 0;
        text[n] = 0;
        return std::strtoll(text, nullptr, 10);
    }

private:
    int fd_ = -1;
};

struct Probe {
    using Present = bench::PresentLog::Present;
    const char* out = std::getenv("BORIN_PRESENTS");
    const char* picture = std::getenv("BORIN_PRESENTS_PICTURE");
    long long start = nanos(CLOCK_MONOTONIC) - nanos(CLOCK_PROCESS_CPUTIME_ID);
    ServerCpu server;
    std::vector<Present> presents;
    long long turns = 0, waits = 0;
    long long turnCpu = 0;  // the main thread's CPU as the turn's polling ended
    using PresentFn = void (*)(SDL_Renderer*);
    PresentFn real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    using UpdateRectsFn = int (*)(SDL_Window*, const SDL_Rect*, int);
    UpdateRectsFn updateRects = reinterpret_cast<UpdateRectsFn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    using PollFn = int (*)(SDL_Event*);
    PollFn poll = reinterpret_cast<PollFn>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    PollFn wait = reinterpret_cast<PollFn>(dlsym(RTLD_NEXT, "SDL_WaitEvent"));
    using WaitTimeoutFn = int (*)(SDL_Event*, int);
    WaitTimeoutFn waitTimeout = reinterpret_cast<WaitTimeoutFn>(dlsym(RTLD_NEXT, "SDL_WaitEventTimeout"));

    // An hour at 60 Hz, reserved so that noting a present never allocates.
    Probe() { presents.reserve(60 * 3600); }
    ~Probe() {
        if (!out || !*out) return;
        bench::PresentLog log;
        log.start = start;
        log.presents = std::move(presents);
        if (!log.save(out)) std::fprintf(stderr, "present probe: cannot write %s\n", out);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
};

Probe probe;

// SDL's functions are looked up in the program at first use: the probe is preloaded into every
// program the command starts (taskset among them), which need not have SDL at all.
template <typename F>
F sdl(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

void saveSurface(SDL_Window* window, const char* path) {
    static auto surfaceOf = sdl<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    static auto rwFile = sdl<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile");
    static auto saveBmp = sdl<int (*)(SDL_Surface*, SDL_RWops*, int)>("SDL_SaveBMP_RW");
    if (!surfaceOf || !rwFile || !saveBmp) return;
    SDL_Surface* shown = window ? surfaceOf(window) : nullptr;
    if (SDL_RWops* file = shown ? rwFile(path, "wb") : nullptr) saveBmp(shown, file, 1);
}

void savePicture(SDL_Renderer* renderer, const char* path) {
    static auto info = sdl<int (*)(SDL_Renderer*, SDL_RendererInfo*)>("SDL_GetRendererInfo");
    static auto target = sdl<SDL_Texture* (*)(SDL_Renderer*)>("SDL_GetRenderTarget");
    static auto windowOf = sdl<SDL_Window* (*)(SDL_Renderer*)>("SDL_RenderGetWindow");
    SDL_RendererInfo about{};
    if (!info || !target || !windowOf) return;
    // Only a software renderer's window surface is the frame; asking a GL window for one would make one.
    if (info(renderer, &about) != 0 || !about.name || std::string(about.name) != "software" || target(renderer)) return;
    saveSurface(windowOf(renderer), path);
}

void notePresent() {
    if (probe.presents.size() < probe.presents.capacity())
        probe.presents.push_back({nanos(CLOCK_MONOTONIC), nanos(CLOCK_PROCESS_CPUTIME_ID), probe.server.now(),
                                  probe.turns, probe.waits, nanos(CLOCK_THREAD_CPUTIME_ID) - probe.turnCpu});
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    if (probe.real) probe.real(renderer);
    if (probe.picture && *probe.picture) savePicture(renderer, probe.picture);
    notePresent();
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    int result = probe.updateRects ? probe.updateRects(window, rects, count) : -1;
    if (probe.picture && *probe.picture) saveSurface(window, probe.picture);
    notePresent();
    return result;
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    int got = probe.poll ? probe.poll(event) : 0;
    if (!got) {
        ++probe.turns;
        probe.turnCpu = nanos(CLOCK_THREAD_CPUTIME_ID);
    }
    return got;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    ++probe.waits;
    return probe.wait ? probe.wait(event) : 0;
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    ++probe.waits;
    return probe.waitTimeout ? probe.waitTimeout(event, timeout) : 0;
}
