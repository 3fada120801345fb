// A remote configuration client for tests: the dependency status and the end of each fetch are
// what the test says, values included, with no network. Continuations still run on a worker pool
// of its own, so the game sees the same threads as with the real client.
// Limits: fetches end at once (on the calling thread), in the order scripted; with no script left a
// fetch repeats the last one, and with none ever given it succeeds with no values. A fetch scripted
// to stay running completes instead. Dependencies: the engine's service-call record.
#pragma once

#include "platform/remote_config/ConfigStore.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/remote_config/WorkerPool.h"

#include <deque>
#include <memory>
#include <mutex>

namespace pellmoor {

class ServiceCallLog;

class ScriptedRemoteConfig final : public RemoteConfigService, public RemoteConfigInstance {
public:
    struct FetchScript {
        TaskStatus end = TaskStatus::Completed;
        ConfigInfo info{LastFetchStatus::Success, FetchFailureReason::Error, {}, {}};
        // Become the fetched values when the information says success.
        ConfigValues values;
    };

    explicit ScriptedRemoteConfig(ServiceCallLog* calls = nullptr);
    ~ScriptedRemoteConfig() override;
    ScriptedRemoteConfig(const ScriptedRemoteConfig&) = delete;
    ScriptedRemoteConfig& operator=(const ScriptedRemoteConfig&) = delete;

    void SetDependencyStatus(DependencyStatus status);
    void QueueFetch(FetchScript script);
    int FetchCount() const;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    RemoteConfigInstance& DefaultInstance() override { return *this; }

    Task<NoValue> FetchAsync(std::chrono::seconds cacheExpiration) override;
    ConfigInfo Info() const override;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(std::string_view key) const override;

private:
    ServiceCallLog* m_Calls;
    mutable std::mutex m_Mutex;
    DependencyStatus m_Dependency = DependencyStatus::Available;
    std::deque<FetchScript> m_Scripts;
    FetchScript m_Last;
    int m_Fetches = 0;
    ConfigStore m_Store;
    std::shared_ptr<WorkerPool> m_Pool;
};

} // namespace pellmoor
