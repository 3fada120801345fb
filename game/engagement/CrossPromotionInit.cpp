#include "game/engagement/CrossPromotionInit.h"

namespace pellmoor {

AtomicProcessState<bool> CrossPromotionInit::CrossPromotionEnabled{false};
AtomicProcessText CrossPromotionInit::CrossPromotionImageURL;
AtomicProcessText CrossPromotionInit::CrossPromotionURL;

void CrossPromotionInit::LoadImage() {
    // The download and the picture's panel come with the cross-promotion itself.
}

} // namespace pellmoor
