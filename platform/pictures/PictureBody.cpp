// Turning a downloaded body into the game's texture, under the downloaders' limits.
// Dependencies: the picture probe and a decoder (PictureDecoder.h).
#include "platform/pictures/PictureBody.h"

#include <cctype>

namespace pellmoor {

// Takes a downloaded body through the header probe, the size limits and the decoder, in that
// order, and ends in one PictureResponse. DecodePictureBody stops at the first step that refuses,
// and each of its refusals is built by PictureFailure. Nothing is kept between calls, so worker
// threads share only the decoder they pass in.
std::string_view WebRequestResultName(WebRequestResult result) {
    switch (result) {
    case WebRequestResult::Success:
        return "Success";
    case WebRequestResult::ConnectionError:
        return "ConnectionError";
    case WebRequestResult::ProtocolError:
        return "ProtocolError";
    case WebRequestResult::DataProcessingError:
        return "DataProcessingError";
    }
    return "ConnectionError";
}

// The texture is left at its null default, so a failed response never carries pixels.
PictureResponse PictureFailure(WebRequestResult kind, std::string error, long code) {
    PictureResponse response;
    response.result = kind;
    response.responseCode = code;
    response.error = std::move(error);
    return response;
}

PictureResponse DecodePictureBody(const std::string& body, const PictureLimits& options, long code,
                                  bool fromNetwork) {
    std::string why;
    const std::optional<PictureProbe> probe = ProbePicture(body, why);
    if (!probe) {
        // Probe texts start in lower case, so the first letter is raised to open a log sentence.
        // The cast is needed because toupper is undefined for negative char values.
        if (!why.empty()) {
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        }
        return PictureFailure(WebRequestResult::DataProcessingError, why, code);
    }
    PixelSize size;
    if (probe->format == PictureFormat::Svg && fromNetwork) {
        return PictureFailure(
            WebRequestResult::DataProcessingError,
            "The picture is an SVG; from the network only PNG, JPEG and WebP pictures are taken", code);
    }
    // Only a file's SVG gets here. With the default limits, one stating 8192 x 2048 is drawn at
    // 4096 x 1024 instead of being refused.
    if (probe->format == PictureFormat::Svg) {
        size = FitWithin(probe->width, probe->height, options.maxWidth, options.maxHeight);
    } else if (probe->width > options.maxWidth || probe->height > options.maxHeight) {
        // The probe holds doubles; through long long the text reads 5000, not 5000.000000.
        return PictureFailure(WebRequestResult::DataProcessingError,
                              "The picture is " + std::to_string(static_cast<long long>(probe->width)) +
                                  " x " + std::to_string(static_cast<long long>(probe->height)) +
                                  " pixels; at most " + std::to_string(options.maxWidth) + " x " +
                                  std::to_string(options.maxHeight) + " are accepted",
                              code);
    } else {
        // The narrowing cannot overflow: a PNG may claim over four billion pixels a side, but the
        // branch above has already refused anything beyond the int limits.
        size = {static_cast<int>(probe->width), static_cast<int>(probe->height)};
    }
    if (options.decoder == nullptr) {
        return PictureFailure(WebRequestResult::DataProcessingError, "No picture decoder in this build",
                              code);
    }
    std::string error;
    // The decoder's result is checked, not assumed: a 100 x 50 picture must bring exactly 20000
    // bytes, four per pixel. Widening to size_t before multiplying keeps the product out of int
    // range trouble.
    std::optional<Texture2D> texture = options.decoder->Decode(body, *probe, size, error);
    // Raster pictures come out at their own size; an SVG anywhere inside the size it was drawn for.
    const bool sized = texture && texture->width >= 1 && texture->height >= 1 &&
                       (probe->format == PictureFormat::Svg
                            ? texture->width <= size.width && texture->height <= size.height
                            : texture->width == size.width && texture->height == size.height) &&
                       texture->rgba.size() ==
                           static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    // The error may be empty here, as when a texture came back with the wrong size; the text then
    // ends without a colon.
    if (!sized) {
        return PictureFailure(WebRequestResult::DataProcessingError,
                              "The " + std::string(PictureFormatName(probe->format)) +
                                  " picture cannot be decoded" +
                                  (error.empty() ? std::string() : ": " + error),
                              code);
    }
    PictureResponse response;
    response.result = WebRequestResult::Success;
    response.responseCode = code;
    response.texture = std::make_shared<const Texture2D>(std::move(*texture));
    return response;
}

// The limit is printed as a plain byte count, so 8 * 1024 * 1024 reads as 8388608.
std::string PictureTooLarge(size_t limit) {
    return "The picture is larger than " + std::to_string(limit) + " bytes";
}

} // namespace pellmoor
