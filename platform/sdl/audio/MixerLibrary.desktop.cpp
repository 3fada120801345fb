// SDL_mixer loaded on first use (MixerLibrary.h). Dependencies: SDL2, SDL2_mixer at run time.
// Built for the desktop only; the page's is MixerLibrary.browser.cpp.
#include "platform/sdl/audio/MixerLibrary.h"

#include "engine/io/DynamicLibrary.h"

#include <SDL.h>

namespace pellmoor::sdl {

const MixerLibrary* Mixer(std::string* why) {
    static const FunctionTable<MixerLibrary> loaded =
        LoadFunctionTable<MixerLibrary>(PELLMOOR_SDL_MIXER_SONAME, [](DynamicLibrary& so, MixerLibrary& m) {
            return so.Get("Mix_Init", m.Init) && so.Get("Mix_Quit", m.Quit) &&
                   so.Get("Mix_OpenAudioDevice", m.OpenAudioDevice) &&
                   so.Get("Mix_CloseAudio", m.CloseAudio) && so.Get("Mix_QuerySpec", m.QuerySpec) &&
                   so.Get("Mix_AllocateChannels", m.AllocateChannels) &&
                   so.Get("Mix_ReserveChannels", m.ReserveChannels) &&
                   so.Get("Mix_LoadWAV_RW", m.LoadWAV_RW) && so.Get("Mix_FreeChunk", m.FreeChunk) &&
                   so.Get("Mix_PlayChannel", m.PlayChannel) && so.Get("Mix_HaltChannel", m.HaltChannel) &&
                   so.Get("Mix_Volume", m.Volume) && so.Get("Mix_Playing", m.Playing) &&
                   so.Get("Mix_Pause", m.Pause) && so.Get("Mix_Resume", m.Resume);
        });
    return loaded.Get(why);
}

void LoadMixerAhead() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    const std::string named = driver != nullptr ? driver : "";
    if (named == "dummy" || named == "disk") {
        return; // no device will be opened, so nothing will play through the mixer
    }
    static AheadLoader ahead;
    ahead.Start([] { Mixer(); });
}

} // namespace pellmoor::sdl
