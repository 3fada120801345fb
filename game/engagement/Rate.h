// The rating prompt. For now its question counter, which the game controller feeds, and the entry
// point of the rate buttons; the prompt itself compares the counter with the remote threshold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

#include <cstdint>

namespace pellmoor {

class Rate : public Component {
public:
    // Questions loaded since launch or since the last automatic prompt.
    static inline ProcessState<std::int32_t> RateCounter{0};
    // Remote threshold; the remote configuration's worker threads write it.
    static inline AtomicProcessState<std::int64_t> RateCountToShow{0};

    // The rate buttons of the main menu and the pause panel open the prompt through here, whatever
    // the counter says.
    static void OpenRateUI();
};

} // namespace pellmoor
