// libcurl transfers for the remote parameters, one easy handle per fetch on a pool worker.
// Limits: no retries, no redirects off http(s), TLS always verified. Dependencies: libcurl.
// Built for the desktop only: the page fetches through fetch() (platform/browser/FetchRemoteConfig.h).
#include "platform/remote_config/CurlRemoteConfig.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "platform/curl/CurlLibrary.h"
#include "platform/remote_config/RemoteDocument.h"

#include <optional>
#include <utility>

namespace pellmoor {

namespace {

// The version information lists protocols by lower-case name and ends the list with a null
// pointer. An https entry alone does not settle it, so the feature bit decides: "https" listed
// without CURL_VERSION_SSL gives false, while "file" needs only its entry.
bool CurlSpeaks(const CurlLibrary& curl, const std::string& scheme) {
    const curl_version_info_data* info = curl.version_info(CURLVERSION_NOW);
    if (info == nullptr || info->protocols == nullptr) {
        return false;
    }
    for (const char* const* protocol = info->protocols; *protocol != nullptr; ++protocol) {
        if (scheme == *protocol) {
            return scheme != "https" || (info->features & CURL_VERSION_SSL) != 0;
        }
    }
    return false;
}

// Lives on the stack of Transfer and is handed to libcurl as a raw pointer. ReadHeader and
// Progress run inside easy_perform on the same thread, so it needs no lock.
struct TransferState {
    CurlBody body;
    std::optional<std::string> retryAfter;
    const WorkerPool* pool = nullptr;
};

// Remembers the Retry-After of the last response only. The returned size must equal the size
// given, as libcurl takes any other number as an error and stops.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<TransferState*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer.retryAfter.reset(); // a new response after a redirect: its own headers count
        return line.size();
    }
    static constexpr std::string_view kName = "retry-after:";
    // `kName` holds 12 characters including the colon, so a longer header name such as
    // "retry-after-x:" fails at the twelfth.
    if (line.size() > kName.size()) {
        bool match = true;
        for (size_t i = 0; i < kName.size() && match; ++i) {
            const char c =
                line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
            match = c == kName[i];
        }
        if (match) {
            transfer.retryAfter = std::string(line.substr(kName.size()));
        }
    }
    return line.size();
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts: the client is shutting down and must not wait out a slow server.
    return static_cast<const TransferState*>(user)->pool->Stopping() ? 1 : 0;
}

} // namespace

// The pool is made here because the base class, built before any member of this one, already needs
// it as its executor.
CurlRemoteConfig::CurlRemoteConfig(CurlRemoteConfigOptions options)
    : CurlRemoteConfig(options, std::make_shared<WorkerPool>(options.workerThreads)) {}

// The base copies what it needs out of `options` and `pool` first; only then are both moved into
// the members. The base takes the pool as a weak reference, so `m_Pool` is what keeps it alive.
CurlRemoteConfig::CurlRemoteConfig(CurlRemoteConfigOptions options, std::shared_ptr<WorkerPool> pool)
    : RemoteConfigClient({options.source, options.now, options.calls, options.log}, pool),
      m_Options(std::move(options)), m_Pool(std::move(pool)) {}

// Runs before the base class and its store are destroyed, which the queued jobs still reach
// through `this`.
CurlRemoteConfig::~CurlRemoteConfig() {
    m_Pool->Shutdown();
}

Task<DependencyStatus> CurlRemoteConfig::CheckAndFixDependenciesAsync() {
    Record("CheckAndFixDependencies");
    auto task = Task<DependencyStatus>::Create(m_Pool);
    const bool posted = m_Pool->Post([this, task] {
        // No library is needed when there is no source, so this comes before the first use of
        // libcurl.
        if (Scheme() == "none") {
            task.Complete(DependencyStatus::Available);
        } else if (std::string why; Curl(&why) == nullptr) {
            Warn("Remote parameters cannot be fetched: " + why);
            task.Complete(DependencyStatus::UnavailableOther);
        } else if (Scheme() != "http" && Scheme() != "https" && Scheme() != "file") {
            Warn("Remote parameters can come from an http, https or file URL, or none; not " +
                 RedactedUrl(Source()));
            task.Complete(DependencyStatus::UnavailableInvalid);
        } else if (!CurlSpeaks(*Curl(), Scheme())) {
            task.Complete(DependencyStatus::UnavailableMissing);
        } else {
            task.Complete(DependencyStatus::Available);
        }
    });
    // Without this, a task refused by a stopped pool would stay Running.
    if (!posted) {
        task.Cancel();
    }
    return task;
}

// Each path must reach Finish once: on the worker after the transfer, or on the calling thread
// when the pool refuses the job.
void CurlRemoteConfig::StartTransfer(const Task<NoValue>& task) {
    const bool posted = m_Pool->Post([this, task] { Finish(Transfer(), task); });
    if (!posted) {
        FetchOutcome canceled;
        canceled.kind = FetchOutcome::Kind::Canceled;
        Finish(canceled, task);
    }
}

FetchOutcome CurlRemoteConfig::Transfer() const {
    std::string unavailable;
    const CurlLibrary* api = Curl(&unavailable);
    if (api == nullptr) {
        return FailedFetch(unavailable);
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
    if (!curl) {
        return FailedFetch("libcurl could not start a transfer");
    }
    TransferState transfer;
    transfer.body.limit = m_Options.maxBodyBytes;
    transfer.pool = m_Pool.get();
    // Zeroed so that an empty text after a failure shows that libcurl wrote no message.
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    api->easy_setopt(handle, CURLOPT_URL, Source().c_str());
    // A plain http source may be sent on to https, never the other way round.
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, Scheme() == "http" ? "http,https" : Scheme().c_str());
    if (Scheme() != "file") {
        api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        // Numeric options are read as long through variadic arguments, hence the L suffix. A sixth
        // redirect ends the transfer with an error.
        api->easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
        api->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, Scheme() == "https" ? "https" : "http,https");
    }
    ApplyTransferSettings(*api, handle,
                          {m_Options.connectTimeout, m_Options.totalTimeout, errorText, &transfer.body,
                           &ReadHeader, &Progress, &transfer});

    const CURLcode code = api->easy_perform(handle);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        FetchOutcome canceled;
        canceled.kind = FetchOutcome::Kind::Canceled;
        canceled.error = "the client shut down";
        return canceled;
    }
    if (transfer.body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return FailedFetch("the document is larger than " + std::to_string(m_Options.maxBodyBytes) +
                           " bytes");
    }
    if (code != CURLE_OK) {
        return FailedFetch(errorText[0] != '\0' ? std::string(errorText)
                                                : std::string(api->easy_strerror(code)));
    }
    long status = 200; // a file read without error counts as a full answer
    // libcurl has no HTTP status for a file and would put 0 here, which OutcomeOfAnswer would
    // count as a failure.
    if (Scheme() != "file") {
        api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    }
    return OutcomeOfAnswer(status, transfer.retryAfter, transfer.body.bytes, Now());
}

} // namespace pellmoor
