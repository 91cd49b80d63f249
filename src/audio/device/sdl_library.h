#pragma once

#include <SDL.h>
#include <string>

namespace tonikey::audio {

// The SDL entry points the device uses, resolved from the shared library when audio first
// opens. Linking SDL would map it and the libraries it needs before main() on every start,
// though many sessions never make a sound.
struct SdlLibrary {
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_ResetHint) ResetHint;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_GetDefaultAudioInfo) GetDefaultAudioInfo;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
};

// The file name the loader looks for on this platform.
const char *sdlLibraryName();

// Loads SDL once per process (safe from any thread) and keeps it loaded: SDL's own threads
// and atexit state may outlive any one device. Null when the library or one of its entry
// points is missing; `error` then says which.
const SdlLibrary *loadSdl(std::string &error);

} // namespace tonikey::audio
