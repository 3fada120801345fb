// SDL_image and SDL_ttf linked into the page: the same tables the desktop fills from the shared
// libraries, filled from the functions themselves, so the renderer is one piece of code for both.
// Built for the browser only; the desktop's is MediaLibraries.desktop.cpp.
#include "platform/sdl/render/MediaLibraries.h"

namespace pellmoor::sdl {

const ImageLibrary& Images() {
    static const ImageLibrary linked = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP);
        return ImageLibrary{&IMG_Load,        &IMG_LoadSizedSVG_RW, &IMG_LoadPNG_RW,    &IMG_LoadJPG_RW,
                            &IMG_LoadWEBP_RW, &IMG_SavePNG_RW,      &IMG_Linked_Version};
    }();
    return linked;
}

const TextLibrary& Text() {
    static const TextLibrary linked{
        &TTF_Init,       &TTF_Quit,         &TTF_OpenFont, &TTF_CloseFont,         &TTF_SetFontSize,
        &TTF_FontHeight, &TTF_FontLineSkip, &TTF_SizeUTF8, &TTF_GlyphIsProvided32, &TTF_RenderUTF8_Blended,
    };
    return linked;
}

void LoadMediaAhead() {}

} // namespace pellmoor::sdl
