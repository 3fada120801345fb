// The cross-promotion picture fetched by the page (BrowserFetch.h) and decoded with the same probe,
// limits and decoder as on the desktop (PictureBody.h). Addresses: http and https, a relative one
// resolved against `baseUrl` (where the remote parameters came from) as the page resolves links;
// an https address never ends on http. A network failure, a cross-origin refusal among them, is a
// connection error with the browser's reason; a status of 400 or more a protocol error.
// Limits: one time-out over the request; at most `maxBytes` of body; at most four downloads at
// once; no retries, no cache. Every request is recorded as service "web", call "GetTexture".
// Dependencies: the page; a PictureDecoder; the engine's service-call record.
#pragma once

#include "platform/browser/BrowserFetch.h"
#include "platform/pictures/PictureBody.h"
#include "platform/pictures/PictureDownloader.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace pellmoor {
class ServiceCallLog;
}

namespace pellmoor::browser {

struct FetchPictureDownloaderOptions {
    std::string baseUrl; // empty: only absolute addresses
    std::chrono::milliseconds timeout{15000};
    std::size_t maxBytes = 8 * 1024 * 1024;
    PictureLimits limits;
    ServiceCallLog* calls = nullptr; // may be null
};

class FetchPictureDownloader final : public PictureDownloader {
public:
    static constexpr std::size_t kMaxRunning = 4;

    explicit FetchPictureDownloader(FetchPictureDownloaderOptions options) : m_Options(std::move(options)) {}
    AsyncOperation<PictureResponse> GetTexture(std::string_view url) override;

private:
    PictureResponse Answer(const std::string& url, const FetchAnswer& answer) const;

    FetchPictureDownloaderOptions m_Options;
    std::size_t m_Running = 0;
    Fetcher m_Fetcher; // last, so its requests end before the rest goes
};

} // namespace pellmoor::browser
