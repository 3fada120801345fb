/*
 * Copies the sequencer's launch progress into the fill's right anchor on each update, leaving the
 * bar unchanged while the fill or the sequencer is absent.
 */
#include "game/play/LaunchProgressBar.h"

#include "engine/core/SceneObject.h"
#include "game/play/StartupAdSequencer.h"

namespace pellmoor {

void LaunchProgressBar::OnUpdate() {
    SceneObject* fill = Fill.Get();
    const StartupAdSequencer* sequencer = StartupAdSequencer::instance.Live();
    if (fill == nullptr || sequencer == nullptr) {
        return;
    }
    fill->Layout().anchorMax.x = static_cast<float>(sequencer->LaunchProgress());
}

} // namespace pellmoor
