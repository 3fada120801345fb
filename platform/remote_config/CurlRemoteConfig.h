// The remote configuration client the app uses: fetches the parameter document (a JSON object of
// key to text) from an http, https or file URL with libcurl, one blocking transfer per fetch on a
// small worker pool of its own, where every task continuation runs too. "none" as the source makes
// every fetch fail at once, as a device with no network does.
// Outcomes: HTTP 200 (or a readable file) with a good document succeeds; 429 or 503 with a
// Retry-After header fails as throttled until then, and fetches before that fail at once with no
// request; any other status, a transport error, a time-out, an oversized body or a bad document
// fails with reason error. No retries. TLS peers and host names are always verified; redirects
// stay on http(s) and never go from https to http. Activation is done by the time ActivateAsync
// returns, so reads right after it see what was just fetched.
// Limits: destroy it before the engine whose log it writes to; the destructor cuts transfers short
// (they end cancelled) and waits for every queued continuation, which takes up to about a second.
// Dependencies: libcurl; the engine's log and service-call record.
#pragma once

#include "platform/remote_config/RemoteConfigClient.h"
#include "platform/remote_config/WorkerPool.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pellmoor {

class Log;
class ServiceCallLog;

struct CurlRemoteConfigOptions {
    // "none", or an http://, https:// or file:// URL.
    std::string source = "none";
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t workerThreads = 2;
    // The wall clock behind throttling; tests may fix it.
    std::function<std::chrono::system_clock::time_point()> now;
    // Where each call the game makes is recorded (the driver's `services`), and where the reason of
    // a failed fetch is written as a warning. Either may be null.
    ServiceCallLog* calls = nullptr;
    Log* log = nullptr;
};

class CurlRemoteConfig final : public RemoteConfigClient {
public:
    explicit CurlRemoteConfig(CurlRemoteConfigOptions options);
    ~CurlRemoteConfig() override;
    CurlRemoteConfig(const CurlRemoteConfig&) = delete;
    CurlRemoteConfig& operator=(const CurlRemoteConfig&) = delete;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

private:
    CurlRemoteConfig(CurlRemoteConfigOptions options, std::shared_ptr<WorkerPool> pool);
    void StartTransfer(const Task<NoValue>& task) override;
    FetchOutcome Transfer() const;

    CurlRemoteConfigOptions m_Options;
    std::shared_ptr<WorkerPool> m_Pool;
};

} // namespace pellmoor
