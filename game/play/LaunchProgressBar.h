// The launch overlay's progress bar: its fill follows the start-up ad sequencer's wait, so the
// player sees that the loading screen is going somewhere. Full once the 14 seconds are over, while an
// ad still holds the overlay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace pellmoor {

class SceneObject;

class LaunchProgressBar : public Component {
public:
    // Stretched from the left edge of its parent to the progress.
    Handle<SceneObject> Fill;

    void OnFirstRun() override { OnUpdate(); }
    void OnUpdate() override;
};

} // namespace pellmoor
