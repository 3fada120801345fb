// A record of every call the game makes into a platform stand-in, drained by the driver's
// `services` command. Stand-ins may record from worker threads.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellmoor {

struct ServiceCall {
    std::string service;
    std::string call;
    nlohmann::json args = nlohmann::json::object();
};

class ServiceCallLog {
public:
    void Record(std::string service, std::string call, nlohmann::json args = nlohmann::json::object()) {
        std::lock_guard lock(m_Mutex);
        m_Calls.push_back({std::move(service), std::move(call), std::move(args)});
    }
    std::vector<ServiceCall> Take() {
        std::lock_guard lock(m_Mutex);
        return std::exchange(m_Calls, {});
    }

private:
    std::mutex m_Mutex;
    std::vector<ServiceCall> m_Calls;
};

} // namespace pellmoor
