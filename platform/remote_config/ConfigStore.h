// What both remote configuration backends keep: the fetched and the active parameters, the
// information on the last fetch and the throttle window, behind one mutex so the engine thread and
// the workers can call the client at the same time. Also how the end of a fetch is written down and
// how its task ends, so the two backends cannot drift apart.
// Limits: in memory for the run only. Dependencies: the standard library.
#pragma once

#include "platform/remote_config/RemoteConfig.h"

#include <mutex>
#include <optional>
#include <string>

namespace pellmoor {

// What one fetch came to.
struct FetchOutcome {
    enum class Kind { Success, Throttled, Failed, Canceled };
    Kind kind = Kind::Failed;
    ConfigValues values;                                  // Success
    std::chrono::system_clock::time_point throttledUntil; // Throttled
    std::string error;                                    // why, for the task and diagnostics
};

// A fetch that failed, and why.
FetchOutcome FailedFetch(std::string why);
// What an HTTP answer comes to, whoever carried it: 200 with a good document succeeds; 429 or 503
// with a usable Retry-After throttles until then; anything else fails, saying why.
FetchOutcome OutcomeOfAnswer(long status, const std::optional<std::string>& retryAfter,
                             const std::string& body, std::chrono::system_clock::time_point now);

class ConfigStore {
public:
    using Clock = std::chrono::system_clock;

    ConfigInfo Info() const;
    ConfigValue Get(std::string_view key) const;
    bool Activate();

    // Ends a fetch before any request when the throttle window is still open at `now` (as the
    // failure it is), or when the last good fetch is younger than `cacheExpiration` (as a success).
    // False when the fetch has to go out.
    bool TryFinishWithoutRequest(Clock::time_point now, std::chrono::seconds cacheExpiration,
                                 const Task<NoValue>& task);
    // Writes the outcome into the last-fetch information, then ends the task the way it says.
    void Finish(const FetchOutcome& outcome, Clock::time_point now, const Task<NoValue>& task);
    // For a backend that dictates the outcome itself: the information as given and, when there are
    // any, new fetched values.
    void Set(const ConfigInfo& info, const ConfigValues* fetched);

private:
    mutable std::mutex m_Mutex;
    ConfigValues m_Fetched;
    ConfigValues m_Active;
    bool m_HasFetched = false;
    ConfigInfo m_Info;
};

} // namespace pellmoor
