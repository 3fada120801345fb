// SDL_mixer, loaded when the first audio device is opened instead of when the program starts. It
// and its decoders (FluidSynth with GLib, JACK and PulseAudio among them) cost every launch about
// five milliseconds before main(), and a run with no sound device never needs them. The window
// starts the load beside its own start-up (LoadMixerAhead) when a device may be opened.
//
// Only SDL_mixer's header is used, for its types and constants; every call goes through the table:
// loaded on the desktop (MixerLibrary.desktop.cpp), linked in the page (MixerLibrary.browser.cpp).
#pragma once

#include <SDL_mixer.h>
#include <string>

namespace pellmoor::sdl {

struct MixerLibrary {
    int (*Init)(int);
    void (*Quit)();
    int (*OpenAudioDevice)(int, Uint16, int, int, const char*, int);
    void (*CloseAudio)();
    int (*QuerySpec)(int*, Uint16*, int*);
    int (*AllocateChannels)(int);
    int (*ReserveChannels)(int);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int);
    void (*FreeChunk)(Mix_Chunk*);
    int (*PlayChannel)(int, Mix_Chunk*, int);
    int (*HaltChannel)(int);
    int (*Volume)(int, int);
    int (*Playing)(int);
    void (*Pause)(int);
    void (*Resume)(int);
};

// The library, loaded once per process by whichever thread asks first (others wait) and never
// unloaded; null when it cannot be had, with `why` saying why.
const MixerLibrary* Mixer(std::string* why = nullptr);

// Starts loading it on a thread of its own unless the environment names no real audio driver.
// Returns at once; the thread is joined when the process's statics go.
void LoadMixerAhead();

} // namespace pellmoor::sdl
