// The part of a remote configuration client that is the same for every transfer (RemoteConfigClient.h).
#include "platform/remote_config/RemoteConfigClient.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "platform/remote_config/RemoteDocument.h"

#include <utility>

namespace pellmoor {

// The scheme is read from m_Options, not from `options`, which has been moved from by then; this
// relies on m_Options being declared before m_Scheme. "none" is handled apart because UrlScheme
// returns empty text for anything without a colon.
RemoteConfigClient::RemoteConfigClient(RemoteConfigClientOptions options, std::weak_ptr<Executor> executor)
    : m_Options(std::move(options)),
      m_Scheme(m_Options.source == "none" ? "none" : UrlScheme(m_Options.source)),
      m_Executor(std::move(executor)) {}

void RemoteConfigClient::Record(const char* call, nlohmann::json args) const {
    if (m_Options.calls != nullptr) {
        m_Options.calls->Record("remote_config", call, std::move(args));
    }
}

void RemoteConfigClient::Warn(const std::string& text) const {
    if (m_Options.log != nullptr) {
        m_Options.log->Warning(text);
    }
}

std::chrono::system_clock::time_point RemoteConfigClient::Now() const {
    return m_Options.now ? m_Options.now() : std::chrono::system_clock::now();
}

Task<NoValue> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
    Record("Fetch", {{"cacheExpiration", cacheExpiration.count()}});
    auto task = Task<NoValue>::Create(m_Executor);
    // The store is asked before the source is looked at; when it returns true the task needs
    // nothing more and no transfer may start.
    if (m_Store.TryFinishWithoutRequest(Now(), cacheExpiration, task)) {
        return task;
    }
    if (m_Scheme == "none") {
        // Goes straight to the store and not through this class's Finish, so a client without a
        // source logs no warning on each fetch.
        m_Store.Finish(FailedFetch("no source of remote parameters"), Now(), task);
        return task;
    }
    StartTransfer(task);
    return task;
}

// The warning is written before the store gets the task, so it precedes any continuation that this
// outcome releases. The address passes through RedactedUrl before it reaches the log.
void RemoteConfigClient::Finish(const FetchOutcome& outcome, const Task<NoValue>& task) {
    if (outcome.kind == FetchOutcome::Kind::Failed) {
        Warn("Remote parameters from " + RedactedUrl(m_Options.source) +
             " were not received: " + outcome.error);
    }
    m_Store.Finish(outcome, Now(), task);
}

ConfigInfo RemoteConfigClient::Info() const {
    Record("Info");
    return m_Store.Info();
}

Task<bool> RemoteConfigClient::ActivateAsync() {
    Record("Activate");
    auto task = Task<bool>::Create(m_Executor);
    // Activation happens within this call, so the returned task is already completed and a
    // continuation attached to it is posted at once.
    task.Complete(m_Store.Activate());
    return task;
}

ConfigValue RemoteConfigClient::GetValue(std::string_view key) const {
    Record("GetValue", {{"key", std::string(key)}});
    return m_Store.Get(key);
}

} // namespace pellmoor
