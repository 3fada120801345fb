// SDL_image decoding for SdlPictureDecoder.h. Dependencies: SDL2, SDL2_image.
#include "platform/sdl/render/SdlPictureDecoder.h"

#include "platform/sdl/render/MediaLibraries.h"

#include <SDL.h>
#include <climits>
#include <cstring>
#include <memory>

namespace pellmoor::sdl {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Load(SDL_RWops* source, const PictureProbe& probe, PixelSize size) {
    switch (probe.format) {
    case PictureFormat::Png:
        return {Images().LoadPNG_RW(source), &SDL_FreeSurface};
    case PictureFormat::Jpeg:
        return {Images().LoadJPG_RW(source), &SDL_FreeSurface};
    case PictureFormat::WebP:
        return {Images().LoadWEBP_RW(source), &SDL_FreeSurface};
    case PictureFormat::Svg:
        return {Images().LoadSizedSVG_RW(source, size.width, size.height), &SDL_FreeSurface};
    }
    return {nullptr, &SDL_FreeSurface};
}

} // namespace

// SDL_image is opened by the first decode, not here: a launch that downloads no picture never needs
// it, and Images() readies its loaders once before any download thread can use them.
SdlPictureDecoder::SdlPictureDecoder() = default;

std::optional<Texture2D> SdlPictureDecoder::Decode(std::string_view bytes, const PictureProbe& probe,
                                                   PixelSize size, std::string& error) const {
    std::optional<Texture2D> texture = DecodeOnThisThread(bytes, probe, size, error);
    // The download threads are not SDL's own, so SDL would never free what it keeps for them (the
    // error text, chiefly) when they end.
    SDL_TLSCleanup();
    return texture;
}

std::optional<Texture2D> SdlPictureDecoder::DecodeOnThisThread(std::string_view bytes,
                                                               const PictureProbe& probe, PixelSize size,
                                                               std::string& error) const {
    if (bytes.size() > static_cast<size_t>(INT_MAX) || size.width < 1 || size.height < 1) {
        error = "the picture is too large";
        return std::nullopt;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SurfacePtr loaded = Load(source, probe, size);
    SDL_RWclose(source);
    if (!loaded) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // An SVG is fitted inside the size asked for, keeping its shape, and may come out a pixel short.
    const bool fits =
        probe.format == PictureFormat::Svg
            ? loaded->w >= 1 && loaded->h >= 1 && loaded->w <= size.width && loaded->h <= size.height
            : loaded->w == size.width && loaded->h == size.height;
    if (!fits) {
        error = "it decodes to " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                " pixels, not the " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                " expected";
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Texture2D texture;
    texture.width = rgba->w;
    texture.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    texture.rgba.resize(row * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_LockSurface(rgba.get());
    }
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(texture.rgba.data() + row * static_cast<size_t>(y),
                    pixels + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    }
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_UnlockSurface(rgba.get());
    }
    return texture;
}

} // namespace pellmoor::sdl
