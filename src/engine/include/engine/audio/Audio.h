// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Sound effects through SDL_mixer; silent (but still traced) when there is no audio device or no SDL_mixer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

class FileUtils;
class Log;
class Trace;
struct MixerLibrary;

class Audio {
public:
    Audio(Log& log, Trace& trace, FileUtils& files);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Needs SDL's audio subsystem; opens SDL_mixer first where it is a shared library. False and a log
    // line when either cannot be opened, and the game stays silent.
    bool openDevice();
    bool deviceOpen() const { return mix_ != nullptr; }

    // Traces "sound" every time; plays `file` (a resource name, mp3 or wav) once when the device is open.
    void playEffect(const std::string& file);
    void pauseMusic();

private:
    struct ChunkDeleter {
        void (*free)(Mix_Chunk* chunk) = nullptr;
        void operator()(Mix_Chunk* chunk) const { free(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Log& log_;
    Trace& trace_;
    FileUtils& files_;
    const MixerLibrary* mix_ = nullptr;  // set once the device is open
    std::unordered_map<std::string, ChunkPtr> effects_;  // nullptr: could not be loaded
};

}  // namespace engine
