// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "engine/audio/Audio.h"

#include "engine/storage/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

#include "audio/MixerLibrary.h"

namespace engine {

Audio::Audio(Log& log, Trace& trace, FileUtils& files) : log_(log), trace_(trace), files_(files) {}

Audio::~Audio() {
    if (!mix_) return;
    mix_->haltChannel(-1);
    effects_.clear();
    mix_->closeAudio();
    mix_->quit();
}

bool Audio::openDevice() {
    if (mix_) return true;
    const MixerLibrary* mix = mixerLibrary(log_);
    if (!mix) return false;
    mix->init(MIX_INIT_MP3);
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.info(std::string("no sound: cannot open the audio device: ") + Mix_GetError());
        mix->quit();
        return false;
    }
    // Effects overlap (a score tick over a bounce); a few spare channels keep them from cutting each other.
    mix->allocateChannels(16);
    mix_ = mix;
    return true;
}

void Audio::playEffect(const std::string& file) {
    trace_.emit("sound", {{"file", file}});
    auto found = effects_.find(file);
    if (found == effects_.end()) {
        // Looked up even when silent, so a missing sound shows in the log of a headless run too.
        std::string path = files_.fullPathForFilename(file);
        if (path.empty() || !mix_) return;
        found = effects_.emplace(file, decode(file, path)).first;
    }
    if (mix_ && found->second) mix_->playChannelTimed(-1, found->second.get(), 0, -1);
}

Audio::ChunkPtr Audio::decode(const std::string& file, const std::string& path) {
    ChunkPtr chunk(mix_->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1), ChunkDeleter{mix_->freeChunk});
    if (!chunk) log_.error("cannot load sound " + file + ": " + Mix_GetError());
    return chunk;
}

void Audio::decodeAhead(const std::vector<std::string>& files) { ahead_.insert(ahead_.end(), files.begin(), files.end()); }

bool Audio::decodeNextAhead() {
    while (mix_ && !ahead_.empty()) {
        std::string file = std::move(ahead_.front());
        ahead_.pop_front();
        if (effects_.count(file)) continue;  // played already
        std::string path = files_.fullPathForFilename(file);
        if (path.empty()) continue;  // missing: said once, by the lookup
        effects_.emplace(file, decode(file, path));
        return true;
    }
    return false;
}

void Audio::pauseMusic() {
    if (mix_) mix_->pauseMusic();
}

}  // namespace engine
