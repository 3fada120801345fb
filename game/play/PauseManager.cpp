/*
 * Keeps the pause panel and the pause flag, which mostly change together: PauseGame sets both and
 * ResumeGame clears both. Leaving for the main menu goes behind the closing wipe when there is
 * one.
 */
#include "game/play/PauseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/engagement/Rate.h"
#include "game/play/SceneIndex.h"
#include "game/play/UITransitionManager.h"

namespace pellmoor {

void PauseManager::OnFirstRun() {
    SetShown(PauseUI, false);
}

void PauseManager::OnUpdate() {
    // With the flag up the key does nothing here: only Resume closes the panel.
    if (GetEngine().BackKeyDown() && !paused) {
        PauseGame();
    }
}

void PauseManager::PauseGame() {
    SetShown(PauseUI, true);
    paused = true;
}

void PauseManager::BackButtonIOS() {
    if (!paused) {
        PauseGame();
    }
}

void PauseManager::ResumeGame() {
    SetShown(PauseUI, false);
    paused = false;
}

void PauseManager::BackToMainMenu() {
    Engine& engine = GetEngine();
    // Captures the engine and not this manager, since the wipe may run the load later.
    auto load = [&engine] { engine.LoadScene(kMainMenuSceneIndex); };
    if (UITransitionManager* transitions = UITransitionManager::instance.Live()) {
        transitions->ShowCloseTransition(std::move(load));
    } else {
        load();
    }
}

void PauseManager::OpenRatingSystem() {
    // With the flag down, GameManager may load questions again and the back key can pause again.
    paused = false;
    Rate::OpenRateUI();
}

void PauseManager::ExitGame() {
    GetEngine().Quit();
}

} // namespace pellmoor
