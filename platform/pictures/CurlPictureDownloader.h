// The picture download the app uses: libcurl on a worker thread per request, then the header probe
// and the decoder, so the game thread only ever sees a finished texture or an error text.
// Addresses: http and https; a relative address resolves against `baseUrl` (where the remote
// parameters came from). `file` addresses are read only when `baseUrl` is itself a file address,
// and only inside the folder of that file, so a remote value can never make the game read some
// other file of the device. Redirects stay on http(s), at most `maxRedirects`, never from https to
// http; TLS peers and host names are always verified.
// Limits: connect and total time-outs; at most `maxBytes` of body (8 MB); raster pictures of at most
// `maxWidth` x `maxHeight` pixels (4096 x 4096); SVG only from a file, drawn at its stated size or
// scaled down to that (from the network it is refused); at most four downloads at once. No retries, no cache.
// Every request is recorded as service "web", call "GetTexture", for the driver's `services`.
// The destructor cuts running transfers short and waits for their threads.
// Dependencies: libcurl; a PictureDecoder; the engine's service-call record.
#pragma once

#include "platform/pictures/PictureDecoder.h"
#include "platform/pictures/PictureDownloader.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellmoor {

class ServiceCallLog;

struct CurlPictureDownloaderOptions {
    std::string baseUrl; // empty: only absolute http(s) addresses
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxBytes = 8 * 1024 * 1024;
    int maxWidth = 4096;
    int maxHeight = 4096;
    long maxRedirects = 3;
    const PictureDecoder* decoder = nullptr; // not owned; without one every download fails to decode
    ServiceCallLog* calls = nullptr;         // may be null
};

// Where a request for `url` goes, or why it may not: the resolved address and whether it is a file.
struct PictureAddress {
    std::string url;      // absolute, normalised
    std::string filePath; // for a file address: the local path it names, checked against the base
    bool isFile = false;
    std::string error; // set when refused
};
PictureAddress ResolvePictureAddress(std::string_view url, std::string_view baseUrl);

class CurlPictureDownloader final : public PictureDownloader {
public:
    static constexpr size_t kMaxRunning = 4;

    explicit CurlPictureDownloader(CurlPictureDownloaderOptions options);
    ~CurlPictureDownloader() override;
    CurlPictureDownloader(const CurlPictureDownloader&) = delete;
    CurlPictureDownloader& operator=(const CurlPictureDownloader&) = delete;

    AsyncOperation<PictureResponse> GetTexture(std::string_view url) override;

    struct Shared;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void ReapFinished();

    CurlPictureDownloaderOptions m_Options;
    std::shared_ptr<Shared> m_Shared;
    std::mutex m_Mutex;
    std::vector<Worker> m_Workers;
};

} // namespace pellmoor
