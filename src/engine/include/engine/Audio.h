// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Sound effects through SDL_mixer; silent (but still traced) when there is no audio device.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

class FileUtils;
class Log;
class Trace;

class Audio {
public:
    Audio(Log& log, Trace& trace, FileUtils& files);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Needs SDL's audio subsystem; false and a log line when no device opens, and the game stays silent.
    bool openDevice();
    bool deviceOpen() const { return open_; }

    // Traces "sound" every time; plays `file` (a resource name, mp3 or wav) once when the device is open.
    void playEffect(const std::string& file);
    void pauseMusic();

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Log& log_;
    Trace& trace_;
    FileUtils& files_;
    bool open_ = false;
    std::unordered_map<std::string, ChunkPtr> effects_;  // nullptr: could not be loaded
};

}  // namespace engine
