#include "game/ads/TestAdShow.h"

namespace pellmoor {

void TestAdShow::OnCreate() {
    // A second copy stays alive but unshared: the first one keeps serving the callers.
    if (!instance.Get()) {
        instance = Handle<TestAdShow>(this);
    }
}

void TestAdShow::requestbanner() {
    if (bannerrequested) {
        return;
    }
    bannerrequested = true;
}

} // namespace pellmoor
