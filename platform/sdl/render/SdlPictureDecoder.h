// Decoding downloaded pictures with SDL2_image, for the picture download of platform/pictures: PNG, JPEG
// and WebP through their own loaders (never the guessing one, so a body is only ever read as the
// format the probe found), SVG rasterised to fit the size asked for. The result is plain RGBA bytes.
// Safe to call from several worker threads at once: SDL_image's loaders keep no shared state once
// initialised, and the constructor initialises them on the thread that builds it.
// Dependencies: SDL2, SDL2_image. Needs no video driver.
#pragma once

#include "platform/pictures/PictureDecoder.h"

namespace pellmoor::sdl {

class SdlPictureDecoder final : public PictureDecoder {
public:
    SdlPictureDecoder();
    std::optional<Texture2D> Decode(std::string_view bytes, const PictureProbe& probe, PixelSize size,
                                    std::string& error) const override;

private:
    std::optional<Texture2D> DecodeOnThisThread(std::string_view bytes, const PictureProbe& probe,
                                                PixelSize size, std::string& error) const;
};

} // namespace pellmoor::sdl
