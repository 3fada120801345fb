// The scripted client: outcomes as the test queues them, continuations on a pool of its own.
// Dependencies: the engine's service-call record.
#include "tests/support/ScriptedRemoteConfig.h"

#include "engine/core/ServiceCalls.h"

#include <utility>

namespace pellmoor {

namespace {

// A null record turns this into a no-op, which is how a client built without a log runs
// unrecorded.
void Record(ServiceCallLog* calls, const char* call, nlohmann::json args = nlohmann::json::object()) {
    if (calls != nullptr) {
        calls->Record("remote_config", call, std::move(args));
    }
}

} // namespace

ScriptedRemoteConfig::ScriptedRemoteConfig(ServiceCallLog* calls)
    : m_Calls(calls), m_Pool(std::make_shared<WorkerPool>(2)) {}

// Tasks are created with a shared pointer to the pool, so dropping this client's reference need
// not end it; the explicit shutdown does not depend on who else holds one.
ScriptedRemoteConfig::~ScriptedRemoteConfig() {
    m_Pool->Shutdown();
}

void ScriptedRemoteConfig::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(m_Mutex);
    m_Dependency = status;
}

void ScriptedRemoteConfig::QueueFetch(FetchScript script) {
    std::lock_guard lock(m_Mutex);
    m_Scripts.push_back(std::move(script));
}

int ScriptedRemoteConfig::FetchCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Fetches;
}

Task<DependencyStatus> ScriptedRemoteConfig::CheckAndFixDependenciesAsync() {
    Record(m_Calls, "CheckAndFixDependencies");
    auto task = Task<DependencyStatus>::Create(m_Pool);
    std::lock_guard lock(m_Mutex);
    // The lock covers the read of m_Dependency, which a test may set from another thread. The task
    // is already complete when the caller gets it.
    task.Complete(m_Dependency);
    return task;
}

Task<NoValue> ScriptedRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    Record(m_Calls, "Fetch", {{"cacheExpiration", cacheExpiration.count()}});
    FetchScript script;
    {
        std::lock_guard lock(m_Mutex);
        ++m_Fetches;
        if (!m_Scripts.empty()) {
            // Moving the front script into m_Last keeps it for later fetches: with A and B queued,
            // three fetches use A, B, B. Before any script is given, m_Last is the default one, a
            // success with no values.
            m_Last = std::move(m_Scripts.front());
            m_Scripts.pop_front();
        }
        script = m_Last;
    }
    // Success is read from the information, not from `end`, and the two are set independently. A
    // script with `end` Faulted but the default information still hands its values to the store,
    // so a test for a failed fetch should set both.
    const bool success = script.info.lastFetchStatus == LastFetchStatus::Success;
    // The store is filled before the task ends, so a continuation that calls Info() or
    // ActivateAsync() finds this fetch's outcome.
    m_Store.Set(script.info, success ? &script.values : nullptr);
    auto task = Task<NoValue>::Create(m_Pool);
    switch (script.end) {
    case TaskStatus::Running: // a fetch that never ends would hold its continuation forever
    case TaskStatus::Completed:
        task.Complete(NoValue{});
        break;
    case TaskStatus::Canceled:
        task.Cancel();
        break;
    case TaskStatus::Faulted:
        task.Fault("scripted failure");
        break;
    }
    return task;
}

ConfigInfo ScriptedRemoteConfig::Info() const {
    Record(m_Calls, "Info");
    return m_Store.Info();
}

Task<bool> ScriptedRemoteConfig::ActivateAsync() {
    Record(m_Calls, "Activate");
    auto task = Task<bool>::Create(m_Pool);
    // Activation happens during the call itself; the task only carries its result, so values can
    // change before a continuation runs.
    task.Complete(m_Store.Activate());
    return task;
}

ConfigValue ScriptedRemoteConfig::GetValue(std::string_view key) const {
    Record(m_Calls, "GetValue", {{"key", std::string(key)}});
    return m_Store.Get(key);
}

} // namespace pellmoor
