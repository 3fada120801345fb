// What every picture downloader does once it has a body, whatever carried it: the header probe,
// the size limits and the decoder, and the failure texts the log shows. One place, so the desktop
// and the browser refuse the same pictures with the same words.
// Dependencies: PictureDecoder.h.
#pragma once

#include "platform/pictures/PictureDecoder.h"
#include "platform/pictures/PictureDownloader.h"

#include <cstddef>
#include <string>

namespace pellmoor {

struct PictureLimits {
    const PictureDecoder* decoder = nullptr; // not owned; without one every body fails to decode
    int maxWidth = 4096;
    int maxHeight = 4096;
};

PictureResponse PictureFailure(WebRequestResult kind, std::string error, long code = 0);
// A body of more than `limit` bytes, as the log says it.
std::string PictureTooLarge(std::size_t limit);
// The body decoded into a texture, or the data-processing error that says why not. An SVG is drawn
// by a rasteriser that cannot be stopped and whose time grows with shapes times area, so one from
// the network is refused; only a file beside a file configuration, the author's own, may be one.
PictureResponse DecodePictureBody(const std::string& body, const PictureLimits& limits, long code,
                                  bool fromNetwork);

} // namespace pellmoor
