// Reads a PNG back into plain RGBA bytes (PixelImage.h). Dependencies: SDL2, SDL2_image.
#include "platform/sdl/render/PixelImage.h"

#include "platform/sdl/render/MediaLibraries.h"

#include <SDL.h>
#include <cstring>

namespace pellmoor::sdl {

// Decodes through the shared image library, converts to one fixed byte order, then packs the rows
// without gaps; a null surface at either step gives nullopt.
std::optional<PixelImage> LoadPng(const std::string& path) {
    SDL_Surface* loaded = Images().Load(path.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // RGBA32 names a byte order, not a packed integer, so red comes first on any endianness, as
    // At() expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied by row because pitch may exceed w * 4: at width 3, row 2 goes to byte 24 but comes
    // from 2 * pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace pellmoor::sdl
