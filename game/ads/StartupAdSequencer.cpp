/*
 * Runs the starter sequence: the transition, when there is one, receives the closing steps as a
 * callback, otherwise they run at once; they show the banner and, the first time, start the main
 * menu's animation.
 */
#include "game/ads/StartupAdSequencer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdmobManager.h"
#include "game/play/SceneLoader.h"
#include "game/play/UITransitionManager.h"

namespace pellmoor {

void StartupAdSequencer::OnCreate() {
    GetEngine().MarkSurviving(&Object());
    if (StartupAdSequencer* live = instance.Get().Get(); live != nullptr && live != this) {
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<StartupAdSequencer>(this);
}

void StartupAdSequencer::RunStarterSequence() {
    // Read before the transition starts and captured by value, so the closing steps act on the
    // state at the call. A later language change finds the flag set and only shows the banner.
    const bool firstStart = !FirstStartDone;
    Engine& engine = GetEngine();
    auto end = [&engine, firstStart] {
        if (AdmobManager* ads = AdmobManager::Instance.Get().Get()) {
            ads->ShowBanner();
        }
        if (firstStart) {
            FirstStartDone = true;
            if (SceneLoader* loader = SceneLoader::instance(engine)) {
                loader->PlayMainMenuAnimation();
            }
        }
    };
    if (UITransitionManager* transitions = UITransitionManager::instance.Get().Get()) {
        transitions->ShowTransition(std::move(end));
    } else {
        end();
    }
}

} // namespace pellmoor
