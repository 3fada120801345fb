// Downloading a picture as a texture: what the game asks for when it shows a picture from the
// network. One request per call; the game awaits the operation from a routine. The result says how
// the request ended, in the kinds a game engine's web request reports: success, a connection error
// (no answer, time-out, refused address, transport failure), a protocol error (an HTTP status of 400
// or more) or a data-processing error (the body is no picture the game accepts). `error` holds the
// text to log for anything but success.
// Dependencies: the engine's asynchronous operation type.
#pragma once

#include "engine/core/Routine.h"
#include "platform/pictures/RuntimeSprites.h"

#include <memory>
#include <string>
#include <string_view>

namespace pellmoor {

enum class WebRequestResult { Success, ConnectionError, ProtocolError, DataProcessingError };
std::string_view WebRequestResultName(WebRequestResult result);

struct PictureResponse {
    WebRequestResult result = WebRequestResult::ConnectionError;
    long responseCode = 0; // the final HTTP status; 0 when there was none (a file, no answer)
    std::string error;     // empty on success
    std::shared_ptr<const Texture2D> texture;
};

class PictureDownloader {
public:
    virtual ~PictureDownloader() = default;
    // `url` as the remote parameters hold it: absolute, or relative to where they came from.
    virtual AsyncOperation<PictureResponse> GetTexture(std::string_view url) = 0;
};

} // namespace pellmoor
