// SDL_image and SDL_ttf, opened while the program runs instead of when it starts. With their
// decoders and shapers (HarfBuzz with GLib and Graphite, TIFF with its codecs, JPEG, WebP) they cost
// every launch several milliseconds before main(); a headless run draws nothing unless it writes a
// picture, and the window starts loading them (LoadMediaAhead) beside the display's start-up, which
// takes longer.
//
// Only the libraries' headers are used, for their types and constants; every call goes through the
// tables: loaded on the desktop (MediaLibraries.desktop.cpp), linked in the page
// (MediaLibraries.browser.cpp). The game cannot draw without them, so a failure to load stops the
// process with the reason, as the dynamic linker did when they were linked.
#pragma once

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace pellmoor::sdl {

struct ImageLibrary {
    SDL_Surface* (*Load)(const char*);
    SDL_Surface* (*LoadSizedSVG_RW)(SDL_RWops*, int, int);
    SDL_Surface* (*LoadPNG_RW)(SDL_RWops*);
    SDL_Surface* (*LoadJPG_RW)(SDL_RWops*);
    SDL_Surface* (*LoadWEBP_RW)(SDL_RWops*);
    int (*SavePNG_RW)(SDL_Surface*, SDL_RWops*, int);
    const SDL_version* (*Linked_Version)();
};

struct TextLibrary {
    int (*Init)();
    void (*Quit)();
    TTF_Font* (*OpenFont)(const char*, int);
    void (*CloseFont)(TTF_Font*);
    int (*SetFontSize)(TTF_Font*, int);
    int (*FontHeight)(const TTF_Font*);
    int (*FontLineSkip)(const TTF_Font*);
    int (*SizeUTF8)(TTF_Font*, const char*, int*, int*);
    int (*GlyphIsProvided32)(TTF_Font*, Uint32);
    SDL_Surface* (*RenderUTF8_Blended)(TTF_Font*, const char*, SDL_Color);
};

// Loaded once per process by whichever thread asks first (others wait) and never unloaded. The
// image loaders note that they are ready the first time they run, so Images() readies them once
// (IMG_Init) before handing them out: two decoding threads never write that note at once.
const ImageLibrary& Images();
const TextLibrary& Text();

// Starts loading both on a thread of its own and returns at once; the thread is joined when the
// process's statics go.
void LoadMediaAhead();

} // namespace pellmoor::sdl
