// The remote configuration client the game calls: a dependency check-and-fix, the default instance,
// fetch with a cache expiration, information on the last fetch, activation and typed reads. Two
// backends implement it: libcurl against a URL (CurlRemoteConfig) and a scripted one for tests.
// Every asynchronous call returns a Task whose continuations run on the backend's worker threads.
// Limits: values are texts; a read converts on request and throws ConfigValueError when the text
// does not convert. Values live in memory for the run, nothing is cached on disk.
// Dependencies: the standard library; the engine's service-call record in the backends.
#pragma once

#include "platform/remote_config/Task.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellmoor {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    // Pending until a fetch has ended.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    // Meaningful only when the status is Failure.
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Error;
    // Until when fetches fail at once with no request; the epoch when never throttled.
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the last successful fetch ended; the epoch before the first.
    std::chrono::system_clock::time_point fetchTime{};
};

// The parameters as the server hands them over: key to text.
using ConfigValues = std::map<std::string, std::string, std::less<>>;

enum class ValueSource { Static, Remote };

class ConfigValueError : public std::runtime_error {
public:
    ConfigValueError(std::string key, std::string text, std::string_view wanted);
    const std::string& Key() const { return m_Key; }
    const std::string& Text() const { return m_Text; }
    // What the text had to be: "a boolean", "an integer".
    const std::string& Wanted() const { return m_Wanted; }

private:
    std::string m_Key;
    std::string m_Text;
    std::string m_Wanted;
};

// One value read from the active parameters. A key the parameters lack has the static source and
// reads as empty text, false and 0.
class ConfigValue {
public:
    ConfigValue(std::string key, std::string text, ValueSource source);
    ValueSource Source() const { return m_Source; }
    const std::string& StringValue() const { return m_Text; }
    // True for "1", "true", "t", "yes", "y", "on", false for "0", "false", "f", "no", "n", "off" and
    // empty, letter case ignored; any other text throws.
    bool BooleanValue() const;
    // A whole number that fits 64 bits, with an optional sign and nothing else; any other text throws.
    std::int64_t LongValue() const;

private:
    std::string m_Key;
    std::string m_Text;
    ValueSource m_Source;
};

class RemoteConfigInstance {
public:
    virtual ~RemoteConfigInstance() = default;
    // Completed when fresh parameters arrived (or the cached ones are younger than the expiration),
    // faulted when the fetch failed or was throttled, cancelled when the client shut down under it.
    virtual Task<NoValue> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the last fetched parameters the ones reads see; true when that changed anything.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual RemoteConfigInstance& DefaultInstance() = 0;
};

} // namespace pellmoor
