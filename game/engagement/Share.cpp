#include "game/engagement/Share.h"

namespace pellmoor {

void Share::sharelink() {
    // The share sheet is not wired in yet; until it is, the button shares nothing.
}

} // namespace pellmoor
