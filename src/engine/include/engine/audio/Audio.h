// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Sound effects through SDL_mixer; silent (but still traced) when there is no audio device or no SDL_mixer.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

    // Sounds to decode before they first play: decoding one can take longer than a frame has to spare.
    void decodeAhead(const std::vector<std::string>& files);
    // Decodes the next of them, once the device is open; false when there is nothing to do. For the
    // time after a frame's present.
    bool decodeNextAhead();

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
    // The sound decoded from `file`, or nullptr with an error line.
    ChunkPtr decode(const std::string& file, const std::string& path);

    std::unordered_map<std::string, ChunkPtr> effects_;  // nullptr: could not be loaded
    std::deque<std::string> ahead_;                      // to decode before they play
};

}  // namespace engine
