// Telling what a downloaded body is before anything decodes it, and the decoder interface. The probe
// reads only headers: the format (PNG, JPEG, WebP or SVG, by content, never by address or header)
// and the size the picture claims, so an oversized picture is refused before a decoder allocates
// for it. SVG has no pixels of its own: its size comes from the root element's width and height
// (or its viewBox), and it is drawn at that size or scaled down to fit the limit.
// The decoder itself is an interface because decoding needs an image library, which only the window
// layer links (platform/sdl implements it with SDL_image).
// Limits: JPEG sizes come from the first frame header; an SVG must state its size.
// Dependencies: the standard library.
#pragma once

#include "platform/pictures/RuntimeSprites.h"

#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

enum class PictureFormat { Png, Jpeg, WebP, Svg };
std::string_view PictureFormatName(PictureFormat format);

struct PictureProbe {
    PictureFormat format = PictureFormat::Png;
    // Raster formats: the pixels the header claims. SVG: the size it states, rounded up.
    double width = 0.0;
    double height = 0.0;
};

// The format and claimed size, or nothing with `why` set (not a picture, or a header that does not
// hold together).
std::optional<PictureProbe> ProbePicture(std::string_view bytes, std::string& why);

// Largest whole size with the aspect of width x height that fits maxWidth x maxHeight, never below
// 1 x 1; the size itself (rounded up) when it already fits.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize FitWithin(double width, double height, int maxWidth, int maxHeight);

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Decodes `bytes`, already probed as `probe`: a raster picture into exactly `size` (its own size),
    // an SVG drawn to fit inside `size` with its shape kept. Called from download worker threads,
    // several at once.
    virtual std::optional<Texture2D> Decode(std::string_view bytes, const PictureProbe& probe, PixelSize size,
                                            std::string& error) const = 0;
};

} // namespace pellmoor
