// The ads around launch, one copy for the whole run: the launch overlay that holds the screen for
// the first 14 seconds (longer while a primary full-screen ad is up), the one start-up ad 12 seconds
// after the remote configuration has arrived (app-open or interstitial, as the remote switch says),
// and the starter sequence that follows each closing of the language panel: the wipe and the
// starter interstitial, then, at the covered moment, the banner and, the first time only, the main
// menu's entrance.
// It steers the launch more than it serves ads (it waits for the remote configuration, asks the ad
// managers, covers with the wipe and plays the menu's entrance), so it lives with the scene flow,
// above the configuration and the ads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"

namespace pellmoor {

class SceneObject;

class StartupAdSequencer : public Component {
public:
    static constexpr double kLaunchOverlaySeconds = 14.0;
    static constexpr double kStartupAdDelaySeconds = 12.0;

    static inline ProcessState<Handle<StartupAdSequencer>> instance{};
    // The starter sequence has ended once in this run; the main menu's back key waits for it.
    static inline ProcessState<bool> FirstStartDone{false};

    // Design-time settings and links.
    bool FeatureEnabled = false;
    Handle<SceneObject> LoadingUI;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnUpdate() override;

    // Called each time the language panel closes.
    void RunStarterSequence();
    Routine callOpenAdsiOS(float seconds);

    // How far the launch overlay's wait has run, 0 to 1, for its progress bar.
    double LaunchProgress() const;

private:
    // Seconds, counted in doubles so that "12 seconds" is exactly 720 frames of 1/60 s.
    double timerAd = kLaunchOverlaySeconds;
    double starteradsTimer = 0.0;
};

} // namespace pellmoor
