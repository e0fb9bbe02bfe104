// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The SDL_mixer functions the sound effects call, through one table. Where SDL_mixer is a shared
// system library it is opened once the first frame is on the screen: linked, it and the decoders it
// brings along (fluidsynth, glib, jack, sndfile and more) would be loaded before the window opens.
// Elsewhere the table holds the linked functions.
#pragma once

#include <SDL_mixer.h>

namespace engine {

class Log;

struct MixerLibrary {
    int (*init)(int flags);
    void (*quit)();
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*closeAudio)();
    int (*allocateChannels)(int channels);
    Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource);
    void (*freeChunk)(Mix_Chunk* chunk);
    int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*haltChannel)(int channel);
    void (*pauseMusic)();
};

// The table, or null with one error line when SDL_mixer cannot be opened. Opened once, kept for the run.
const MixerLibrary* mixerLibrary(Log& log);

#ifdef BORIN_MIXER_SONAME
// Opens the shared library `soname` and fills `table`; false with one error line when it is missing
// or lacks a function. mixerLibrary opens the packaged one; the tests name others.
bool openMixerLibrary(Log& log, const char* soname, MixerLibrary& table);
#endif

}  // namespace engine
