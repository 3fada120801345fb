// What every real remote configuration client shares, whatever carries its transfer: the store of
// fetched and active parameters, the record of each call the game makes (service "remote_config",
// for the driver's `services`), the fetches that end with no request (throttled, fresh enough, no
// source), the warning a failed fetch leaves, activation and reads. A backend brings the executor
// its continuations run on, its own dependency check and the transfer itself.
// Limits: as ConfigStore. Dependencies: the engine's log and service-call record.
#pragma once

#include "platform/remote_config/ConfigStore.h"
#include "platform/remote_config/RemoteConfig.h"

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace pellmoor {

class Log;
class ServiceCallLog;

struct RemoteConfigClientOptions {
    // "none", or the address of the parameter document.
    std::string source = "none";
    // The wall clock behind throttling; tests may fix it.
    std::function<std::chrono::system_clock::time_point()> now;
    // Where each call is recorded and where a failed fetch's reason is written as a warning. Either
    // may be null.
    ServiceCallLog* calls = nullptr;
    Log* log = nullptr;
};

class RemoteConfigClient : public RemoteConfigService, public RemoteConfigInstance {
public:
    RemoteConfigInstance& DefaultInstance() override { return *this; }
    Task<NoValue> FetchAsync(std::chrono::seconds cacheExpiration) override;
    ConfigInfo Info() const override;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(std::string_view key) const override;

protected:
    RemoteConfigClient(RemoteConfigClientOptions options, std::weak_ptr<Executor> executor);

    // Sends the request of a fetch that has to go out; it ends the task through Finish.
    virtual void StartTransfer(const Task<NoValue>& task) = 0;
    // Writes the outcome down (and warns when it failed), then ends the task as it says.
    void Finish(const FetchOutcome& outcome, const Task<NoValue>& task);

    void Record(const char* call, nlohmann::json args = nlohmann::json::object()) const;
    void Warn(const std::string& text) const;
    std::chrono::system_clock::time_point Now() const;
    const std::string& Source() const { return m_Options.source; }
    // The source's scheme in lower case, or "none".
    const std::string& Scheme() const { return m_Scheme; }
    const std::weak_ptr<Executor>& TaskExecutor() const { return m_Executor; }

private:
    RemoteConfigClientOptions m_Options;
    std::string m_Scheme;
    std::weak_ptr<Executor> m_Executor;
    ConfigStore m_Store;
};

} // namespace pellmoor
