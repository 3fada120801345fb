// Ad pacing: the question counter that the game controller feeds and the banner request latch.
// The in-play interstitial decision and the starter ads build on these.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <cstdint>

namespace pellmoor {

class TestAdShow : public Component {
public:
    static inline ProcessState<Handle<TestAdShow>> instance{};
    // Questions loaded since the last in-play ad decision.
    static inline ProcessState<std::int32_t> AdCounter{0};
    static inline ProcessState<bool> bannerrequested{false};
    // Remote parameters; the remote configuration's worker threads write them.
    static inline AtomicProcessState<bool> AdsEnabled{false};
    static inline AtomicProcessState<bool> AdsEnabledES_PT{false};
    static inline AtomicProcessState<std::int64_t> AdCountToShow{0};
    static inline AtomicProcessState<bool> EnableLoadingAd{false};
    static inline AtomicProcessState<bool> AdsAtStartUp{false};
    static inline AtomicProcessState<bool> openAdsEnabled{false};

    void OnCreate() override;

    // Called when a category starts. Only the first call in a run counts; the banner itself is
    // requested by the ad network's start-up sequence.
    void requestbanner();
};

} // namespace pellmoor
