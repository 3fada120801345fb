/*
 * Starting the game packs the scene load into an action that waits for the closing clip to cover
 * the screen; the other handlers don't wait for a wipe. The ad, promotion and transition managers
 * are looked up at the moment of use, and a missing one skips only its own step.
 */
#include "game/play/SceneLoader.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/ads/AdmobManager.h"
#include "game/engagement/CrossPromotionInit.h"
#include "game/engagement/DeveloperPage.h"
#include "game/engagement/Rate.h"
#include "game/play/SceneIndex.h"
#include "game/play/UITransitionManager.h"
#include "platform/links/UrlOpener.h"

namespace pellmoor {

void SceneLoader::OnFirstRun() {
    GetEngine().SetTargetFrameRate(kTargetFrameRate);
    if (AdmobManager* ads = AdmobManager::Instance.Live()) {
        ads->HideBanner();
    }
}

void SceneLoader::StartGame() {
    Engine& engine = GetEngine();
    // Runs after StartGame has returned when there is a wipe; the capture refers to the Engine
    // itself, not to the local name.
    auto load = [&engine] {
        // Asked for now so the picture downloads while the gameplay scene loads.
        if (CrossPromotionInit* promotion = CrossPromotionInit::instance.Live()) {
            promotion->LoadImage();
        }
        engine.LoadScene(kGameplaySceneIndex);
    };
    if (UITransitionManager* transitions = UITransitionManager::instance.Live()) {
        // The manager keeps one waiting callback, so a second press before the screen is covered
        // replaces the first and the scene loads once.
        transitions->ShowCloseTransition(std::move(load));
    } else {
        load();
    }
}

void SceneLoader::PlayMainMenuAnimation() {
    if (Animation* animation = MainMenuAnim.Get()) {
        animation->Play();
    }
}

void SceneLoader::LoadScene(int SceneIndex) {
    GetEngine().LoadScene(SceneIndex);
}

void SceneLoader::OpenRateSystem() {
    Rate::OpenRateUI();
}

void SceneLoader::MoreGames() {
    if (UrlOpener* opener = GetEngine().Service<UrlOpener>()) {
        opener->OpenURL(DeveloperPageURL());
    } else {
        GetLog().Warning("No way to open the developer page on this platform");
    }
}

} // namespace pellmoor
