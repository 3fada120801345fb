// SDL_image and SDL_ttf loaded on first use (MediaLibraries.h). Dependencies: SDL2, and SDL2_image
// and SDL2_ttf at run time.
// Built for the desktop only; the page's is MediaLibraries.browser.cpp.
#include "platform/sdl/render/MediaLibraries.h"

#include "engine/io/DynamicLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace pellmoor::sdl {

namespace {

// Each accessor fills a table of function pointers by looking its library's symbols up by name,
// and keeps that table in a function static. Loaded stands between the static and the caller,
// handing out the functions or ending the process. LoadMediaAhead runs the same two accessors
// early, so a later call finds the table built or waits for the load under way.
template <typename Table>
const Table& Loaded(const FunctionTable<Table>& loaded, const char* soname) {
    // This runs on every access, not just the first: a recorded error aborts here, so callers need
    // no failure path of their own.
    if (!loaded.error.empty()) {
        std::fprintf(stderr, "pellmoor: cannot load %s: %s\n", soname, loaded.error.c_str());
        std::abort();
    }
    return loaded.functions;
}

} // namespace

const ImageLibrary& Images() {
    static const FunctionTable<ImageLibrary> loaded =
        LoadFunctionTable<ImageLibrary>(PELLMOOR_SDL_IMAGE_SONAME, [](DynamicLibrary& so, ImageLibrary& i) {
            int (*init)(int) = nullptr;
            // The chain stops at the first name that isn't found, leaving the later entries unset
            // and the lookup counted as failed.
            const bool resolved =
                so.Get("IMG_Init", init) && so.Get("IMG_Load", i.Load) &&
                so.Get("IMG_LoadSizedSVG_RW", i.LoadSizedSVG_RW) && so.Get("IMG_LoadPNG_RW", i.LoadPNG_RW) &&
                so.Get("IMG_LoadJPG_RW", i.LoadJPG_RW) && so.Get("IMG_LoadWEBP_RW", i.LoadWEBP_RW) &&
                so.Get("IMG_SavePNG_RW", i.SavePNG_RW) && so.Get("IMG_Linked_Version", i.Linked_Version);
            // `init` may still be null after a failed lookup, so it is called only once every name
            // has resolved.
            if (resolved) {
                init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP);
            }
            return resolved;
        });
    return Loaded(loaded, PELLMOOR_SDL_IMAGE_SONAME);
}

const TextLibrary& Text() {
    static const FunctionTable<TextLibrary> loaded =
        LoadFunctionTable<TextLibrary>(PELLMOOR_SDL_TTF_SONAME, [](DynamicLibrary& so, TextLibrary& t) {
            return so.Get("TTF_Init", t.Init) && so.Get("TTF_Quit", t.Quit) &&
                   so.Get("TTF_OpenFont", t.OpenFont) && so.Get("TTF_CloseFont", t.CloseFont) &&
                   so.Get("TTF_SetFontSize", t.SetFontSize) && so.Get("TTF_FontHeight", t.FontHeight) &&
                   so.Get("TTF_FontLineSkip", t.FontLineSkip) && so.Get("TTF_SizeUTF8", t.SizeUTF8) &&
                   so.Get("TTF_GlyphIsProvided32", t.GlyphIsProvided32) &&
                   so.Get("TTF_RenderUTF8_Blended", t.RenderUTF8_Blended);
        });
    return Loaded(loaded, PELLMOOR_SDL_TTF_SONAME);
}

void LoadMediaAhead() {
    static AheadLoader ahead;
    ahead.Start([] {
        // The returned references are dropped: the calls matter for building the statics. A failed
        // load aborts the process from this thread too.
        Text();
        Images();
    });
}

} // namespace pellmoor::sdl
