// Ad pacing in play: the process-wide ad switches and the question counter that the remote
// configuration and the game controller feed. Every so many loaded questions it asks the primary ad
// manager for an interstitial, behind a two-second loading overlay when the remote switch says so,
// and it serves the starter interstitial after the language choice. The switch that applies is
// AdsEnabledES_PT for Spanish and Portuguese and AdsEnabled for every other language code.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace pellmoor {

class SceneObject;

class TestAdShow : public Component {
public:
    static inline ProcessState<Handle<TestAdShow>> instance{};
    // Questions loaded since the last in-play ad decision.
    static inline ProcessState<std::int32_t> AdCounter{0};
    static inline ProcessState<bool> bannerrequested{false};
    // Remote parameters; the remote configuration's worker threads write them.
    static inline AtomicProcessState<bool> AdsEnabled{false};
    static inline AtomicProcessState<bool> AdsEnabledES_PT{false};
    static inline AtomicProcessState<std::int64_t> AdCountToShow{0};
    static inline AtomicProcessState<bool> EnableLoadingAd{false};
    static inline AtomicProcessState<bool> AdsAtStartUp{false};
    static inline AtomicProcessState<bool> openAdsEnabled{false};
    // The cross-promotion picture has been opened in this run.
    static inline ProcessState<bool> CrossShown{false};

    // The full-screen loading overlay shown before an in-play interstitial; may be left unset.
    Handle<SceneObject> LoadAdObject;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnUpdate() override;

    // Called when a category starts. Only the first call in a run counts; the banner itself is
    // requested by the ad network's start-up sequence.
    void requestbanner();
    void ShowInsterstitial();
    void ShowTheInsterstitial();
    Routine CloseAdObject();
    void ShowSetInsterstitial();
    void ShowAdmobInterstitial();
    void ShowStarterAds();

    // The switch for the current language code.
    static bool AdsEnabledForCurrentLanguage();
};

} // namespace pellmoor
