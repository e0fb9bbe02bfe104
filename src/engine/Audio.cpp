// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/Audio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Trace.h"

#include <SDL_mixer.h>

namespace engine {

void Audio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

Audio::Audio(Log& log, Trace& trace, FileUtils& files) : log_(log), trace_(trace), files_(files) {}

Audio::~Audio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

bool Audio::openDevice() {
    if (open_) return true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.info(std::string("no sound: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        return false;
    }
    // Effects overlap (a score tick over a bounce); a few spare channels keep them from cutting each other.
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

void Audio::playEffect(const std::string& file) {
    trace_.emit("sound", {{"file", file}});
    auto found = effects_.find(file);
    if (found == effects_.end()) {
        // Looked up even when silent, so a missing sound shows in the log of a headless run too.
        std::string path = files_.fullPathForFilename(file);
        if (path.empty() || !open_) return;
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) log_.error("cannot load sound " + file + ": " + Mix_GetError());
        found = effects_.emplace(file, std::move(chunk)).first;
    }
    if (open_ && found->second) Mix_PlayChannel(-1, found->second.get(), 0);
}

void Audio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

}  // namespace engine
