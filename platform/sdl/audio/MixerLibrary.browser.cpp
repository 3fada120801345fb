// SDL_mixer linked into the page: the same table the desktop fills from the shared library, filled
// from the functions themselves, so the audio backend is one piece of code for both.
// Built for the browser only; the desktop's is MixerLibrary.desktop.cpp.
#include "platform/sdl/audio/MixerLibrary.h"

namespace pellmoor::sdl {

const MixerLibrary* Mixer(std::string* /*why*/) {
    static const MixerLibrary linked{
        &Mix_Init,
        &Mix_Quit,
        &Mix_OpenAudioDevice,
        &Mix_CloseAudio,
        &Mix_QuerySpec,
        &Mix_AllocateChannels,
        &Mix_ReserveChannels,
        &Mix_LoadWAV_RW,
        &Mix_FreeChunk,
        &Mix_PlayChannel,
        &Mix_HaltChannel,
        &Mix_Volume,
        &Mix_Playing,
        &Mix_Pause,
        &Mix_Resume,
    };
    return &linked;
}

void LoadMixerAhead() {}

} // namespace pellmoor::sdl
