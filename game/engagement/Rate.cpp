#include "game/engagement/Rate.h"

namespace pellmoor {

void Rate::OpenRateUI() {
    // The store's review dialog is not wired in yet; until it is, a rate button opens nothing.
}

} // namespace pellmoor
