// The cross-promotion picture for another of the maker's apps. So far only its three remote
// parameters, which the remote configuration writes from its worker threads, and the entry point
// that starting a game calls; the picture itself reads the parameters when a game starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

namespace pellmoor {

class CrossPromotionInit : public Component {
public:
    static AtomicProcessState<bool> CrossPromotionEnabled;
    // Unset (null) until a reading has succeeded.
    static AtomicProcessText CrossPromotionImageURL;
    static AtomicProcessText CrossPromotionURL;
    // The surviving copy; none until one is placed in a scene.
    static inline ProcessState<Handle<CrossPromotionInit>> instance{};

    // Offers the picture; the main menu calls it just before the gameplay scene loads.
    void LoadImage();
};

} // namespace pellmoor
