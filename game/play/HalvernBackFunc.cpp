/*
 * Answers a back request by opening the quit panel or by loading the scene one index below the one
 * recorded in OnFirstRun. The key and MoveToPlayScene go through CloseThen, which delays the load
 * behind the wipe, while BackFunction loads at once.
 */
#include "game/play/HalvernBackFunc.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/play/StartupAdSequencer.h"
#include "game/play/UITransitionManager.h"

#include <functional>

namespace pellmoor {

namespace {

void ShowPanel(const Handle<SceneObject>& panel, bool shown) {
    if (SceneObject* target = panel.Get()) {
        target->SetActive(shown);
    }
}

// Behind the closing wipe when the scene has one; a scene without it still changes.
void CloseThen(std::function<void()> action) {
    if (UITransitionManager* transitions = UITransitionManager::instance.Live()) {
        transitions->ShowCloseTransition(std::move(action));
    } else {
        action();
    }
}

} // namespace

void HalvernBackFunc::OnFirstRun() {
    ShowPanel(QuitGameUI, false);
    // Recorded once, so scene - 1 is only meaningful after this has run and in a scene whose index
    // is at least 1.
    scene = GetEngine().ActiveSceneIndex();
}

void HalvernBackFunc::OnUpdate() {
    if (!GetEngine().BackKeyDown() || !StartupAdSequencer::FirstStartDone) {
        return;
    }
    if (!ReturnToLastScene) {
        ShowPanel(QuitGameUI, true);
        return;
    }
    Engine& engine = GetEngine();
    // The target index is copied into the callback, so the load needs nothing from this component
    // when the wipe finally runs it.
    CloseThen([&engine, before = scene - 1] { engine.LoadScene(before); });
}

void HalvernBackFunc::BackFunction() {
    if (ReturnToLastScene) {
        GetEngine().LoadScene(scene - 1);
    } else {
        ShowPanel(QuitGameUI, true);
    }
}

void HalvernBackFunc::MoveToPlayScene() {
    Engine& engine = GetEngine();
    CloseThen([&engine, name = GameplaySceneName] { engine.LoadScene(name); });
}

void HalvernBackFunc::QuitGame() {
    GetEngine().Quit();
}

} // namespace pellmoor
