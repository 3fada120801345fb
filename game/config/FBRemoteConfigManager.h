// Remote configuration: when its scene starts, checks the client's dependencies, fetches the remote
// parameters and copies each one into the static field of the component that uses it (the
// cross-promotion, the rating prompt and the ad pacing), then raises FetchDone. Everything after the
// first step runs on the client's worker threads; the receiving fields and FetchDone are the only
// hand-over to the engine thread, each an atomic, FetchDone stored after all of them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "platform/remote_config/RemoteConfig.h"

#include <memory>

namespace pellmoor {

class FBRemoteConfigManager : public Component {
public:
    static inline ProcessState<Handle<FBRemoteConfigManager>> instance{};
    // Raised at the end of every complete reading; the ad pacing reads and clears it.
    static inline AtomicProcessState<bool> FetchDone{false};

    // Design-time setting: write the received parameters to the debug log after each reading.
    bool LogParameterStatus = false;

    FBRemoteConfigManager() = default;
    // A copy starts its own sequence; it never shares one that is already under way.
    FBRemoteConfigManager(const FBRemoteConfigManager& other);

    void OnCreate() override;
    void OnFirstRun() override;

    // Result of the last dependency check; unavailable (other) until it has answered.
    DependencyStatus dependencyStatus() const;

private:
    // The worker side of one run. The component and the pending continuations share it, so the
    // scene can unload mid-fetch without a worker ever reaching into a destroyed component.
    class Sequence;
    std::shared_ptr<Sequence> m_Sequence;
};

} // namespace pellmoor
