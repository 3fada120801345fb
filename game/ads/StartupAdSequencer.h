// The start-up side of the ads: one copy for the whole run. For now it runs the starter sequence
// that follows the language choice, the wipe and then, the first time, the main menu's entrance;
// the launch overlay, the start-up ad and the starter interstitial join it with the ad pacing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

namespace pellmoor {

class StartupAdSequencer : public Component {
public:
    static inline ProcessState<Handle<StartupAdSequencer>> instance{};
    // The starter sequence has ended once in this run; the main menu's back key waits for it.
    static inline ProcessState<bool> FirstStartDone{false};

    void OnCreate() override;

    // Called each time the language panel closes.
    void RunStarterSequence();
};

} // namespace pellmoor
