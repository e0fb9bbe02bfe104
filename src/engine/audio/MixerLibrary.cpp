// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "audio/MixerLibrary.h"

#include "engine/log/Log.h"

#ifdef BORIN_MIXER_SONAME
#include "run/LoadedFunction.h"

#include <string>
#endif

namespace engine {

#ifdef BORIN_MIXER_SONAME

// Works by the return value alone: after false, `table` may be partly filled with pointers into an
// object that has been unloaded, so a caller must not use it.
bool openMixerLibrary(Log& log, const char* soname, MixerLibrary& table) {
    // Never closed once open: the audio device's thread calls into it until the process ends.
    void* object = SDL_LoadObject(soname);
    if (!object) {
        log.error(std::string("no sound: cannot open ") + soname + ": " + SDL_GetError());
        return false;
    }
    // Shared by all the lookups below and tested once after the last, so a single error line
    // covers them.
    std::string missing;
    loadFunction(object, "Mix_Init", table.init, missing);
    loadFunction(object, "Mix_Quit", table.quit, missing);
    loadFunction(object, "Mix_OpenAudio", table.openAudio, missing);
    loadFunction(object, "Mix_CloseAudio", table.closeAudio, missing);
    loadFunction(object, "Mix_AllocateChannels", table.allocateChannels, missing);
    loadFunction(object, "Mix_LoadWAV_RW", table.loadWavRw, missing);
    loadFunction(object, "Mix_FreeChunk", table.freeChunk, missing);
    loadFunction(object, "Mix_PlayChannelTimed", table.playChannelTimed, missing);
    loadFunction(object, "Mix_HaltChannel", table.haltChannel, missing);
    loadFunction(object, "Mix_PauseMusic", table.pauseMusic, missing);
    if (!missing.empty()) {
        log.error(std::string("no sound: ") + soname + " has no " + missing);
        // Unloading is fine at this point because nothing in the object has been called yet and no
        // audio thread runs in it.
        SDL_UnloadObject(object);
        return false;
    }
    return true;
}

const MixerLibrary* mixerLibrary(Log& log) {
    static MixerLibrary table;
    // The static initialiser runs on the first call only, so a failure is remembered too: later
    // calls return null without another try or log line.
    static const bool opened = openMixerLibrary(log, BORIN_MIXER_SONAME, table);
    return opened ? &table : nullptr;
}

#else

const MixerLibrary* mixerLibrary(Log&) {
    // Filled by position, so the order must match the struct's fields. Mix_Quit, Mix_CloseAudio
    // and Mix_PauseMusic share one signature, and swapping them would still compile.
    static const MixerLibrary table{&Mix_Init,         &Mix_Quit,      &Mix_OpenAudio,        &Mix_CloseAudio,
                                    &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_FreeChunk,
                                    &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_PauseMusic};
    return &table;
}

#endif

}  // namespace engine
