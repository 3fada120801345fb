// libcurl transfers for the remote parameters, one easy handle per fetch on a pool worker.
// Limits: no retries, no redirects off http(s), TLS always verified. Dependencies: libcurl.
#include "platform/remote_config/CurlRemoteConfig.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "platform/curl/CurlLibrary.h"
#include "platform/remote_config/RemoteDocument.h"

#include <optional>
#include <utility>

namespace pellmoor {

namespace {

constexpr const char* kService = "remote_config";

// A null `calls` turns recording off. `args` defaults to an empty object, so a call without
// arguments is recorded with {} rather than null.
void Record(ServiceCallLog* calls, const char* call, nlohmann::json args = nlohmann::json::object()) {
    if (calls != nullptr) {
        calls->Record(kService, call, std::move(args));
    }
}

// Walks the null-terminated protocol list of the loaded libcurl. The comparison is exact, so
// `scheme` must come in lower case. For https, being listed is not enough: the SSL feature bit has
// to be set too.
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

// What one transfer's callbacks share through their user pointer. `pool` is borrowed and starts
// null, so it must be set before the transfer runs, because Progress reads through it.
struct TransferState {
    CurlBody body;
    std::optional<std::string> retryAfter;
    const WorkerPool* pool = nullptr;
};

// libcurl hands over one header line at a time with no terminating zero, so the view is built from
// the length. Returning anything but the full length would make libcurl fail the transfer.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<TransferState*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer.retryAfter.reset(); // a new response after a redirect: its own headers count
        return line.size();
    }
    static constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        bool match = true;
        for (size_t i = 0; i < kName.size() && match; ++i) {
            // Header names ignore letter case, so A to Z are lowered before comparing: 'R' - 'A' +
            // 'a' gives 'r'.
            const char c =
                line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
            match = c == kName[i];
        }
        if (match) {
            // Keeps the raw rest of the line, so "Retry-After: 120" is stored as " 120" with the
            // line ending still on it. A repeated header overwrites the earlier one.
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

// The scheme is taken from `m_Options`, because the `options` parameter has already been moved
// from.
CurlRemoteConfig::CurlRemoteConfig(CurlRemoteConfigOptions options)
    : m_Options(std::move(options)),
      m_Scheme(m_Options.source == "none" ? "none" : UrlScheme(m_Options.source)),
      m_Pool(std::make_shared<WorkerPool>(m_Options.workerThreads)) {}

// Queued jobs hold a bare `this`, so the pool has to stop while the members they use are still
// alive.
CurlRemoteConfig::~CurlRemoteConfig() {
    m_Pool->Shutdown();
}

std::chrono::system_clock::time_point CurlRemoteConfig::Now() const {
    return m_Options.now ? m_Options.now() : std::chrono::system_clock::now();
}

Task<DependencyStatus> CurlRemoteConfig::CheckAndFixDependenciesAsync() {
    Record(m_Options.calls, "CheckAndFixDependencies");
    auto task = Task<DependencyStatus>::Create(m_Pool);
    const bool posted = m_Pool->Post([this, task] {
        // The order of the tests matters: "none" needs no libcurl, and CurlSpeaks dereferences
        // Curl(), which the second test has found to be non-null. An ftp source ends as
        // UnavailableInvalid even if libcurl supports it, while https without SSL support ends as
        // UnavailableMissing.
        if (m_Scheme == "none") {
            task.Complete(DependencyStatus::Available);
        } else if (std::string why; Curl(&why) == nullptr) {
            if (m_Options.log != nullptr) {
                m_Options.log->Warning("Remote parameters cannot be fetched: " + why);
            }
            task.Complete(DependencyStatus::UnavailableOther);
        } else if (m_Scheme != "http" && m_Scheme != "https" && m_Scheme != "file") {
            if (m_Options.log != nullptr) {
                m_Options.log->Warning(
                    "Remote parameters can come from an http, https or file URL, or none; not " +
                    RedactedUrl(m_Options.source));
            }
            task.Complete(DependencyStatus::UnavailableInvalid);
        } else if (!CurlSpeaks(*Curl(), m_Scheme)) {
            task.Complete(DependencyStatus::UnavailableMissing);
        } else {
            task.Complete(DependencyStatus::Available);
        }
    });
    // A refused job is dropped, so the task has to be ended here or its continuations would wait
    // for ever.
    if (!posted) {
        task.Cancel();
    }
    return task;
}

Task<NoValue> CurlRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    Record(m_Options.calls, "Fetch", {{"cacheExpiration", cacheExpiration.count()}});
    auto task = Task<NoValue>::Create(m_Pool);
    // With an expiration of 3600 seconds and a good fetch 600 seconds ago, the task completes here
    // and nothing is sent.
    if (m_Store.TryFinishWithoutRequest(Now(), cacheExpiration, task)) {
        return task;
    }
    if (m_Scheme == "none") {
        m_Store.Finish(FailedFetch("no source of remote parameters"), Now(), task);
        return task;
    }
    const bool posted = m_Pool->Post([this, task] {
        const FetchOutcome outcome = Transfer();
        // Throttled and cancelled fetches leave no warning.
        if (outcome.kind == FetchOutcome::Kind::Failed && m_Options.log != nullptr) {
            m_Options.log->Warning("Remote parameters from " + RedactedUrl(m_Options.source) +
                                   " were not received: " + outcome.error);
        }
        m_Store.Finish(outcome, Now(), task);
    });
    if (!posted) {
        FetchOutcome canceled;
        canceled.kind = FetchOutcome::Kind::Canceled;
        m_Store.Finish(canceled, Now(), task);
    }
    return task;
}

ConfigInfo CurlRemoteConfig::Info() const {
    Record(m_Options.calls, "Info");
    return m_Store.Info();
}

// The task is already complete when returned, so a continuation attached to it is posted to the
// pool straight away, not run inside this call.
Task<bool> CurlRemoteConfig::ActivateAsync() {
    Record(m_Options.calls, "Activate");
    auto task = Task<bool>::Create(m_Pool);
    task.Complete(m_Store.Activate());
    return task;
}

ConfigValue CurlRemoteConfig::GetValue(std::string_view key) const {
    Record(m_Options.calls, "GetValue", {{"key", std::string(key)}});
    return m_Store.Get(key);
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
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    api->easy_setopt(handle, CURLOPT_URL, m_Options.source.c_str());
    // A plain http source may be sent on to https, never the other way round.
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, m_Scheme == "http" ? "http,https" : m_Scheme.c_str());
    if (m_Scheme != "file") {
        api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        api->easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
        api->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, m_Scheme == "https" ? "https" : "http,https");
    }
    ApplyTransferSettings(*api, handle,
                          {m_Options.connectTimeout, m_Options.totalTimeout, errorText, &transfer.body,
                           &ReadHeader, &Progress, &transfer});

    const CURLcode code = api->easy_perform(handle);
    // Tested first so that a shutdown is written down as cancelled, not as a failure with a
    // warning.
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        FetchOutcome canceled;
        canceled.kind = FetchOutcome::Kind::Canceled;
        canceled.error = "the client shut down";
        return canceled;
    }
    // Has to come before the general test, which would report libcurl's own text instead of the
    // limit, 262144 bytes by default.
    if (transfer.body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return FailedFetch("the document is larger than " + std::to_string(m_Options.maxBodyBytes) +
                           " bytes");
    }
    if (code != CURLE_OK) {
        return FailedFetch(errorText[0] != '\0' ? std::string(errorText)
                                                : std::string(api->easy_strerror(code)));
    }
    long status = 200; // a file read without error counts as a full answer
    if (m_Scheme != "file") {
        api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    }
    // The time is read after the transfer, so a Retry-After of 120 counts from when the answer was
    // in: received at 12:00:00, it throttles until 12:02:00.
    return OutcomeOfAnswer(status, transfer.retryAfter, transfer.body.bytes, Now());
}

} // namespace pellmoor
