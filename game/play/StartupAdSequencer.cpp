/*
 * Runs two separate clocks in OnUpdate: one counts only while the remote configuration is flagged
 * as fetched and ends in the start-up ad, the other runs from the first update and takes the
 * launch overlay down. A process-wide handle keeps one surviving copy. RunStarterSequence is
 * called from outside and hands its last step to the transition, or runs it at once when no
 * transition manager is live.
 */
#include "game/play/StartupAdSequencer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/TestAdShow.h"
#include "game/config/FBRemoteConfigManager.h"
#include "game/play/SceneLoader.h"
#include "game/play/UITransitionManager.h"

#include <algorithm>

namespace pellmoor {

namespace {

// The engine's own tolerance for "this many seconds have passed".
constexpr double kTimeEpsilon = 1e-9;

} // namespace

void StartupAdSequencer::OnCreate() {
    GetEngine().MarkSurviving(&Object());
    if (StartupAdSequencer* live = instance.Live(); live != nullptr && live != this) {
        GetEngine().Destroy(&Object());
        return;
    }
    instance = Handle<StartupAdSequencer>(this);
}

void StartupAdSequencer::OnFirstRun() {
    if (FeatureEnabled) {
        if (SceneObject* overlay = LoadingUI.Get()) {
            overlay->SetActive(true);
        }
    }
}

void StartupAdSequencer::OnUpdate() {
    const double delta = GetEngine().DeltaTime();
    if (FBRemoteConfigManager::FetchDone) {
        starteradsTimer += delta;
        if (starteradsTimer + kTimeEpsilon >= kStartupAdDelaySeconds) {
            if (TestAdShow::openAdsEnabled) {
                if (AdmobManager* ads = AdmobManager::Instance.Live()) {
                    ads->ShowAppOpenAd();
                }
            } else if (TestAdShow* pacing = TestAdShow::instance.Live()) {
                pacing->ShowAdmobInterstitial();
            }
            // Makes this a single attempt, even if no ad manager was live: the timer stays past
            // 12, so the block would otherwise run again on the next frame.
            FBRemoteConfigManager::FetchDone = false;
        }
    }
    timerAd -= delta;
    if (timerAd <= kTimeEpsilon && GetEngine().FindWithTag("AdmobAd") == nullptr) {
        if (SceneObject* overlay = LoadingUI.Get(); overlay != nullptr && overlay->ActiveSelf()) {
            overlay->SetActive(false);
        }
    }
}

double StartupAdSequencer::LaunchProgress() const {
    // timerAd keeps falling below zero after the wait, hence the clamp. With 3.5 seconds gone it
    // is 10.5, giving 1 - 0.75 = 0.25.
    return std::clamp(1.0 - timerAd / kLaunchOverlaySeconds, 0.0, 1.0);
}

void StartupAdSequencer::RunStarterSequence() {
    // Read before the wipe and carried in the callback, which sets the flag only once it runs.
    const bool firstStart = !FirstStartDone;
    Engine& engine = GetEngine();
    auto end = [&engine, firstStart] {
        if (AdmobManager* ads = AdmobManager::Instance.Live()) {
            ads->ShowBanner();
        }
        if (firstStart) {
            FirstStartDone = true;
            if (SceneLoader* loader = SceneLoader::instance(engine)) {
                loader->PlayMainMenuAnimation();
            }
        }
    };
    if (UITransitionManager* transitions = UITransitionManager::instance.Live()) {
        transitions->ShowTransition(std::move(end));
    } else {
        end();
    }
    // Outside the callback, so it is asked for without waiting for the covered moment.
    if (TestAdShow* pacing = TestAdShow::instance.Live()) {
        pacing->ShowStarterAds();
    }
}

Routine StartupAdSequencer::callOpenAdsiOS(float seconds) {
    GetLog().Info("NOW WAITING FOR 2 SECONDS!S");
    co_await WaitSeconds(seconds);
    GetLog().Info("2.5 seconds has PAASSED!");
    if (AdmobManager* ads = AdmobManager::Instance.Live()) {
        ads->ShowAppOpenAd();
    }
}

} // namespace pellmoor
