// The remote configuration client of the page: the parameter document fetched with the browser's
// fetch() (BrowserFetch.h), every continuation run on the page's event loop. The rules are the
// desktop client's: HTTP 200 with a good document succeeds; 429 or 503 with a Retry-After the page
// may read throttles until then; any other status, a network failure (a cross-origin refusal
// among them), the time-out, a body over the limit or a bad document fails with reason error; no
// retries; an https source never ends on http. "none" fails every fetch at once, as offline.
// Limits: http and https sources only (a page cannot read the device's files).
// Dependencies: the page; the engine's log and service-call record.
#pragma once

#include "platform/browser/BrowserFetch.h"
#include "platform/browser/EventLoop.h"
#include "platform/remote_config/RemoteConfigClient.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace pellmoor::browser {

struct FetchRemoteConfigOptions {
    RemoteConfigClientOptions client;
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBodyBytes = 256 * 1024;
};

class FetchRemoteConfig final : public RemoteConfigClient {
public:
    explicit FetchRemoteConfig(FetchRemoteConfigOptions options);
    ~FetchRemoteConfig() override;
    FetchRemoteConfig(const FetchRemoteConfig&) = delete;
    FetchRemoteConfig& operator=(const FetchRemoteConfig&) = delete;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

private:
    FetchRemoteConfig(FetchRemoteConfigOptions options, std::shared_ptr<EventLoopExecutor> loop);
    void StartTransfer(const Task<NoValue>& task) override;
    FetchOutcome Outcome(const FetchAnswer& answer) const;

    FetchRemoteConfigOptions m_Options;
    std::shared_ptr<EventLoopExecutor> m_Loop;
    Fetcher m_Fetcher;
};

} // namespace pellmoor::browser
