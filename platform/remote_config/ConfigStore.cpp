// The fetched and active parameters and the last-fetch information, behind one mutex.
// Dependencies: the standard library only.
#include "platform/remote_config/ConfigStore.h"

#include "platform/remote_config/RemoteDocument.h"

namespace pellmoor {

FetchOutcome FailedFetch(std::string why) {
    FetchOutcome outcome;
    outcome.kind = FetchOutcome::Kind::Failed;
    outcome.error = std::move(why);
    return outcome;
}

FetchOutcome OutcomeOfAnswer(long status, const std::optional<std::string>& retryAfter,
                             const std::string& body, std::chrono::system_clock::time_point now) {
    // Only these two statuses look at Retry-After. A missing or unreadable one falls through to a
    // plain failure, which opens no throttle window.
    if (status == 429 || status == 503) {
        if (retryAfter) {
            if (const auto until = ParseRetryAfter(*retryAfter, now)) {
                FetchOutcome throttled;
                throttled.kind = FetchOutcome::Kind::Throttled;
                throttled.throttledUntil = *until;
                throttled.error = "throttled by the server";
                return throttled;
            }
        }
        return FailedFetch("HTTP " + std::to_string(status) + " without a usable Retry-After");
    }
    // The body is parsed for status 200 alone, so an error page is never taken for parameters.
    if (status != 200) {
        return FailedFetch("HTTP " + std::to_string(status));
    }
    std::string why;
    auto values = ParseRemoteDocument(body, why);
    if (!values) {
        return FailedFetch("bad document: " + why);
    }
    FetchOutcome success;
    success.kind = FetchOutcome::Kind::Success;
    success.values = std::move(*values);
    return success;
}

// Returns a copy made under the lock, so the fields belong together even while a worker is
// finishing a fetch.
ConfigInfo ConfigStore::Info() const {
    std::lock_guard lock(m_Mutex);
    return m_Info;
}

// Reads the active set only: values just fetched stay invisible until Activate. An unknown key
// gives an empty value marked Static rather than an error.
ConfigValue ConfigStore::Get(std::string_view key) const {
    std::lock_guard lock(m_Mutex);
    const auto it = m_Active.find(key);
    if (it == m_Active.end()) {
        return ConfigValue(std::string(key), {}, ValueSource::Static);
    }
    return ConfigValue(it->first, it->second, ValueSource::Remote);
}

bool ConfigStore::Activate() {
    std::lock_guard lock(m_Mutex);
    // The flag tells "nothing fetched yet" from "fetched an empty document", which may rightly
    // clear the active set. A second call with no new values in between returns false.
    if (!m_HasFetched || m_Fetched == m_Active) {
        return false;
    }
    // Copied, not moved, because the comparison above needs the fetched set on the next call.
    m_Active = m_Fetched;
    return true;
}

bool ConfigStore::TryFinishWithoutRequest(Clock::time_point now, std::chrono::seconds cacheExpiration,
                                          const Task<NoValue>& task) {
    bool throttled = false;
    {
        std::lock_guard lock(m_Mutex);
        // Throttling is tested first, so it wins even when the cached values are still fresh.
        throttled = now < m_Info.throttledEndTime;
        if (throttled) {
            m_Info.lastFetchStatus = LastFetchStatus::Failure;
            m_Info.lastFetchFailureReason = FetchFailureReason::Throttled;
        } else if (cacheExpiration.count() > 0 && m_HasFetched && now < m_Info.fetchTime + cacheExpiration) {
            m_Info.lastFetchStatus = LastFetchStatus::Success;
        } else {
            return false;
        }
    }
    // The task is ended after the lock is released, so code that reacts to it can call the store
    // without blocking on this mutex.
    if (throttled) {
        task.Fault("fetching is throttled");
    } else {
        task.Complete(NoValue{});
    }
    return true;
}

// The information is written before the task ends, so whoever waits on the task reads the new
// state. As above, the task is ended outside the lock.
void ConfigStore::Finish(const FetchOutcome& outcome, Clock::time_point now, const Task<NoValue>& task) {
    {
        std::lock_guard lock(m_Mutex);
        switch (outcome.kind) {
        case FetchOutcome::Kind::Success:
            // The active set does not change here. The other outcomes leave the fetched values and
            // fetch time as they were, so an earlier good fetch can still satisfy the cache check.
            m_Fetched = outcome.values;
            m_HasFetched = true;
            m_Info.lastFetchStatus = LastFetchStatus::Success;
            m_Info.fetchTime = now;
            break;
        case FetchOutcome::Kind::Throttled:
            m_Info.lastFetchStatus = LastFetchStatus::Failure;
            m_Info.lastFetchFailureReason = FetchFailureReason::Throttled;
            // TryFinishWithoutRequest turns fetches away until this moment.
            m_Info.throttledEndTime = outcome.throttledUntil;
            break;
        case FetchOutcome::Kind::Failed:
            m_Info.lastFetchStatus = LastFetchStatus::Failure;
            m_Info.lastFetchFailureReason = FetchFailureReason::Error;
            break;
        case FetchOutcome::Kind::Canceled:
            // A fetch cut short by shutdown never ended on the server's word: the last one stands.
            break;
        }
    }
    switch (outcome.kind) {
    case FetchOutcome::Kind::Success:
        task.Complete(NoValue{});
        break;
    case FetchOutcome::Kind::Canceled:
        task.Cancel();
        break;
    case FetchOutcome::Kind::Throttled:
    case FetchOutcome::Kind::Failed:
        task.Fault(outcome.error);
        break;
    }
}

// Replaces the whole information, including the fetch time and throttle end that decide whether
// the next fetch goes out. A null pointer keeps the earlier fetched values; an empty set counts as
// a fetch. No task is ended here.
void ConfigStore::Set(const ConfigInfo& info, const ConfigValues* fetched) {
    std::lock_guard lock(m_Mutex);
    m_Info = info;
    if (fetched != nullptr) {
        m_Fetched = *fetched;
        m_HasFetched = true;
    }
}

} // namespace pellmoor
