// libcurl transfers, address checks and decoding for CurlPictureDownloader.h. Dependencies: libcurl.
// Built for the desktop only: the page downloads through fetch() (platform/browser/FetchPictureDownloader.h).
#include "platform/pictures/CurlPictureDownloader.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"
#include "platform/curl/CurlLibrary.h"
#include "platform/pictures/PictureBody.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace pellmoor {

// The stop flag, raised by the destructor and polled by running transfers through Progress.
// Workers hold it by shared_ptr, and it is atomic because one thread writes it while others read
// it.
struct CurlPictureDownloader::Shared {
    std::atomic<bool> stopping{false};
};

namespace {

constexpr const char* kService = "web";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

using UrlHandle = std::unique_ptr<CURLU, void (*)(CURLU*)>;

UrlHandle NewUrl(const CurlLibrary& curl) {
    return UrlHandle(curl.url(), curl.url_cleanup);
}

// One part of a parsed address, or an empty string when the part is absent or cannot be read, so
// callers cannot tell those two apart. libcurl allocates the text, so it is copied and then
// released with libcurl's own free.
std::string Part(const CurlLibrary& curl, CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl.url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string copy(text);
    curl.free(text);
    return copy;
}

// The local path a file URL names, decoded; empty when it names another host or holds a NUL.
std::string FilePath(const CurlLibrary& curl, CURLU* url) {
    const std::string host = Lower(Part(curl, url, CURLUPART_HOST));
    if (!host.empty() && host != "localhost") {
        return {};
    }
    // Decoded before the folder check, so an escaped "..%2F" is judged as the path that would
    // really be opened.
    std::string path = Part(curl, url, CURLUPART_PATH, CURLU_URLDECODE);
    if (path.find('\0') != std::string::npos) {
        return {};
    }
    return path;
}

// Compares names only and never looks at the disk, so both paths must already be canonical. From
// folder /d/remote, the file /d/remote/a.png is "a.png" and lies inside; /d/remote2/a.png becomes
// "../remote2/a.png" and does not, though a plain prefix test would accept it.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && !relative.is_absolute() && *relative.begin() != "..";
}

// Runs on a worker thread. A missing file and a folder both fail the regular-file test, and the
// error_code overload reports trouble as false instead of throwing.
PictureResponse ReadFile(const std::string& path, const CurlPictureDownloaderOptions& options) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return PictureFailure(WebRequestResult::ConnectionError, "Cannot open the picture file " + path);
    }
    // The size limit is checked before a byte is read.
    const ReadResult read = ReadWholeFile(path, options.maxBytes);
    if (read.status == ReadStatus::TooLarge) {
        return PictureFailure(WebRequestResult::DataProcessingError, PictureTooLarge(options.maxBytes));
    }
    if (read.status != ReadStatus::Ok) {
        return PictureFailure(WebRequestResult::ConnectionError, "Cannot read the picture file " + path);
    }
    return DecodePictureBody(read.bytes, {options.decoder, options.maxWidth, options.maxHeight}, 0, false);
}

// What the libcurl callbacks read and write during one transfer. It lives on Fetch's stack, which
// is enough because easy_perform returns only when the transfer is over.
struct Transfer {
    CurlBody body;
    std::string statusLine;
    const std::atomic<bool>* stopping = nullptr;
};

// libcurl calls this for each header line, which is not NUL-terminated, hence the explicit length.
// "HTTP/2 404 \r\n" is kept as "HTTP/2 404".
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // After a redirect the last response's status line is the one that counts.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        transfer.statusLine = TruncateToCodePoints(line, 200);
    }
    // Any other count would make libcurl fail the transfer.
    return size * count;
}

// A non-zero return makes easy_perform end with CURLE_ABORTED_BY_CALLBACK, which is how closing
// the game interrupts a download.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Transfer*>(user)->stopping->load() ? 1 : 0;
}

// Blocks until the transfer ends, so it belongs on a worker thread. Every failure comes back as a
// PictureResponse, and the order of the tests after easy_perform decides which reason is reported.
PictureResponse Fetch(const PictureAddress& address, const CurlPictureDownloaderOptions& options,
                      const std::atomic<bool>& stopping) {
    std::string why;
    const CurlLibrary* api = Curl(&why);
    if (api == nullptr) {
        return PictureFailure(WebRequestResult::ConnectionError, why);
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
    if (!curl) {
        return PictureFailure(WebRequestResult::ConnectionError, "libcurl could not start a transfer");
    }
    Transfer transfer;
    transfer.body.limit = options.maxBytes;
    transfer.stopping = &stopping;
    char errorText[CURL_ERROR_SIZE] = {};
    const bool https = address.url.starts_with("https:");

    CURL* handle = curl.get();
    api->easy_setopt(handle, CURLOPT_URL, address.url.c_str());
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, https ? "https" : "http,https");
    api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    api->easy_setopt(handle, CURLOPT_MAXREDIRS, options.maxRedirects);
    // A plain http address may be sent on to https, never the other way round.
    api->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    ApplyTransferSettings(*api, handle,
                          {options.connectTimeout, options.totalTimeout, errorText, &transfer.body,
                           &ReadHeader, &Progress, &transfer});

    const CURLcode code = api->easy_perform(handle);
    // Must be a long, since libcurl writes through the pointer as one. It stays 0 when no response
    // arrived, and is read even after a failure so that the later failures can carry it.
    long status = 0;
    api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        return PictureFailure(WebRequestResult::ConnectionError,
                              "The download was cut short: the game is closing");
    }
    // Tested before the general failure: stopping an oversized body also makes easy_perform return
    // an error, which would otherwise be reported as a connection problem.
    if (transfer.body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return PictureFailure(WebRequestResult::DataProcessingError, PictureTooLarge(options.maxBytes),
                              status);
    }
    if (code != CURLE_OK) {
        return PictureFailure(
            WebRequestResult::ConnectionError,
            errorText[0] != '\0' ? std::string(errorText) : std::string(api->easy_strerror(code)), status);
    }
    // Unless told otherwise, libcurl counts a 404 as a successful transfer, so error statuses need
    // their own test before the body is decoded as a picture.
    if (status >= 400) {
        return PictureFailure(
            WebRequestResult::ProtocolError,
            transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine, status);
    }
    return DecodePictureBody(transfer.body.bytes, {options.decoder, options.maxWidth, options.maxHeight},
                             status, true);
}

} // namespace

// Gives either an error or an address to load. The url field can be filled even when the address
// is refused, so callers must look at error first. If libcurl is not loaded yet, this loads it on
// the calling thread.
PictureAddress ResolvePictureAddress(std::string_view url, std::string_view baseUrl) {
    PictureAddress address;
    if (url.empty()) {
        address.error = "No picture address";
        return address;
    }
    const bool clean = !UrlHoldsSpaceOrControl(url);
    std::string shown = ShownUrl(url);
    shown.insert(shown.begin(), '"');
    shown.push_back('"');
    if (!clean) {
        address.error = "Refused the picture address " + shown + ": it holds spaces or control characters";
        return address;
    }
    std::string why;
    const CurlLibrary* curl = Curl(&why);
    if (curl == nullptr) {
        address.error = "Cannot read addresses: " + why;
        return address;
    }
    UrlHandle base = NewUrl(*curl);
    UrlHandle target = NewUrl(*curl);
    if (!base || !target) {
        address.error = "Cannot read addresses: out of memory";
        return address;
    }
    // A base that does not parse counts as no base; a relative reference such as "a.png" is then
    // refused, while a full http address still works.
    const bool haveBase = !baseUrl.empty() && curl->url_set(base.get(), CURLUPART_URL,
                                                            std::string(baseUrl).c_str(), 0) == CURLUE_OK;
    // The target gets its own copy of the base because the next url_set overwrites it, while the
    // base's scheme and path are still needed below. With base path /cfg/remote.json, "a.png"
    // becomes /cfg/a.png.
    if (haveBase) {
        curl->url_set(target.get(), CURLUPART_URL, std::string(baseUrl).c_str(), 0);
    }
    // With a base in place, a relative reference resolves against it; an absolute one replaces it.
    const CURLUcode set = curl->url_set(target.get(), CURLUPART_URL, std::string(url).c_str(), 0);
    if (set != CURLUE_OK) {
        address.error =
            "Refused the picture address " + shown + ": " +
            (set == CURLUE_UNSUPPORTED_SCHEME ? std::string("only http and https pictures are downloaded")
                                              : std::string(curl->url_strerror(set)));
        return address;
    }
    const std::string scheme = Lower(Part(*curl, target.get(), CURLUPART_SCHEME));
    address.url = Part(*curl, target.get(), CURLUPART_URL);
    if (scheme == "http" || scheme == "https") {
        return address;
    }
    // Reached by schemes libcurl can parse but the game does not accept, such as ftp where the
    // library supports it.
    if (scheme != "file") {
        address.error =
            "Refused the picture address " + shown + ": only http and https pictures are downloaded";
        return address;
    }
    // Parameters fetched over the web therefore cannot name files on the player's disk.
    if (!haveBase || Lower(Part(*curl, base.get(), CURLUPART_SCHEME)) != "file") {
        address.error = "Refused the picture address " + shown +
                        ": files are read only when the remote parameters came from a file";
        return address;
    }
    const std::string basePath = FilePath(*curl, base.get());
    const std::string path = FilePath(*curl, target.get());
    std::error_code ec;
    // Canonical paths have ".." and symbolic links resolved, so real locations are compared. The
    // weak form accepts a file that does not exist; ReadFile reports that later.
    const std::filesystem::path folder =
        basePath.empty()
            ? std::filesystem::path()
            : std::filesystem::weakly_canonical(std::filesystem::path(basePath).parent_path(), ec);
    const std::filesystem::path file =
        path.empty() ? std::filesystem::path() : std::filesystem::weakly_canonical(path, ec);
    // The second weakly_canonical call resets ec, so a failure of the first shows only as an empty
    // folder.
    if (folder.empty() || file.empty() || ec || !Inside(folder, file)) {
        address.error = "Refused the picture address " + shown +
                        ": a picture file must lie in the folder of the remote parameters";
        return address;
    }
    address.isFile = true;
    // The resolved path is kept, so ReadFile opens the one that was checked.
    address.filePath = file.string();
    return address;
}

CurlPictureDownloader::CurlPictureDownloader(CurlPictureDownloaderOptions options)
    : m_Options(std::move(options)), m_Shared(std::make_shared<Shared>()) {}

// The flag goes up before the joins, so running transfers end early instead of using up their time
// limits; a file read or a decode runs to its end. Destroying a thread that was not joined would
// terminate the program.
CurlPictureDownloader::~CurlPictureDownloader() {
    m_Shared->stopping.store(true);
    std::lock_guard lock(m_Mutex);
    for (Worker& worker : m_Workers) {
        worker.thread.join();
    }
}

// Call with m_Mutex held. A worker sets done as its last step, so these joins hardly wait.
void CurlPictureDownloader::ReapFinished() {
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = m_Workers.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns without waiting for the download. Refusals are completed before it returns; all other
// results are completed on a worker thread.
AsyncOperation<PictureResponse> CurlPictureDownloader::GetTexture(std::string_view url) {
    if (m_Options.calls != nullptr) {
        m_Options.calls->Record(kService, "GetTexture", {{"url", std::string(url)}});
    }
    AsyncOperation<PictureResponse> operation;
    PictureAddress address = ResolvePictureAddress(url, m_Options.baseUrl);
    if (!address.error.empty()) {
        operation.Complete(PictureFailure(WebRequestResult::ConnectionError, address.error));
        return operation;
    }
    std::lock_guard lock(m_Mutex);
    // Finished workers are removed before counting, so they do not take up places. Beyond
    // kMaxRunning a request fails at once and is not queued.
    ReapFinished();
    if (m_Workers.size() >= kMaxRunning) {
        operation.Complete(
            PictureFailure(WebRequestResult::ConnectionError, "Too many pictures are downloading at once"));
        return operation;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The worker has its own copy of the options, but pointers in them, such as the decoder, must
    // stay valid until the destructor has joined it.
    std::thread thread(
        [options = m_Options, shared = m_Shared, address = std::move(address), operation, done] {
            operation.Complete(address.isFile ? ReadFile(address.filePath, options)
                                              : Fetch(address, options, shared->stopping));
            done->store(true);
        });
    m_Workers.push_back({std::move(thread), std::move(done)});
    return operation;
}

} // namespace pellmoor
