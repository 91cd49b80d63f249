/*
 * Opens the SDL shared library at run time and fills a table of function pointers from it. The
 * first loadSdl() call runs load() to initialise a function-local static, and later calls get the
 * same table or the same stored error text. The table is handed out only when every lookup
 * succeeded, so callers need no null checks on its pointers.
 */
#include "audio/device/sdl_library.h"

#include <dlfcn.h>
#include <mutex>

namespace tonikey::audio {
namespace {

struct Loaded {
    SdlLibrary table{};
    std::string error;
    bool ok = false;
};

// Fn is deduced from the table slot, so the cast gives each symbol the type that SDL's header
// declares.
template <typename Fn> bool resolve(void *handle, const char *name, Fn &slot, std::string &error) {
    slot = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (slot == nullptr)
        error = std::string(sdlLibraryName()) + " has no " + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded loaded;
    // RTLD_NOW resolves the library's own undefined functions here, so an unresolvable one fails
    // the load instead of a later call.
    void *handle = ::dlopen(sdlLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *why = ::dlerror();
        loaded.error = std::string("cannot load ") + sdlLibraryName() + ": " +
                       (why != nullptr ? why : "unknown error");
        return loaded;
    }
    SdlLibrary &t = loaded.table;
    std::string &e = loaded.error;
    // The chain stops at the first missing symbol, so the error names that one and the remaining
    // slots stay null.
    loaded.ok = resolve(handle, "SDL_SetHint", t.SetHint, e) &&
                resolve(handle, "SDL_ResetHint", t.ResetHint, e) &&
                resolve(handle, "SDL_InitSubSystem", t.InitSubSystem, e) &&
                resolve(handle, "SDL_QuitSubSystem", t.QuitSubSystem, e) &&
                resolve(handle, "SDL_GetError", t.GetError, e) &&
                resolve(handle, "SDL_GetDefaultAudioInfo", t.GetDefaultAudioInfo, e) &&
                resolve(handle, "SDL_OpenAudioDevice", t.OpenAudioDevice, e) &&
                resolve(handle, "SDL_CloseAudioDevice", t.CloseAudioDevice, e) &&
                resolve(handle, "SDL_PauseAudioDevice", t.PauseAudioDevice, e) &&
                resolve(handle, "SDL_GetCurrentAudioDriver", t.GetCurrentAudioDriver, e);
    if (!loaded.ok)
        ::dlclose(handle);
    return loaded;
}

} // namespace

const char *sdlLibraryName() {
#if defined(__APPLE__)
    return "libSDL2-2.0.0.dylib";
#else
    return "libSDL2-2.0.so.0";
#endif
}

const SdlLibrary *loadSdl(std::string &error) {
    // A failed load is not retried: the library does not appear while the program runs.
    static const Loaded loaded = load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.table;
}

} // namespace tonikey::audio
