/*
 * Brings up the store's review dialog, either from a per-frame counter check or from a direct
 * static call, both of which meet in OpenRateUI. Two routines then run side by side: one obtains
 * review information if none is held, waits and launches, while the other hides the loading panel
 * after its own fixed time. Information is fetched ahead at start-up, spent by one launch and then
 * dropped. The counter, the threshold and the current component are static, while the client and
 * the information belong to one instance.
 */
#include "game/engagement/Rate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"

#include <string>

namespace pellmoor {

namespace {

// With information already in hand, the launch comes after one second and the panel goes after
// two, so the panel still covers the start of the dialog.
constexpr double kBeforeLaunchSeconds = 1.0;
constexpr double kLoadingSeconds = 2.0;

} // namespace

// A copy made from a scene template links to the same panels; the review client and the review
// information belong to the running component only.
Rate::Rate(const Rate& other)
    : Component(other), OfficialRateSystem(other.OfficialRateSystem), LoadingUI(other.LoadingUI) {}

void Rate::OnFirstRun() {
    self = Handle<Rate>(this);
    SetShown(LoadingUI, false);
    alreadyRated = GetEngine().GetSettings().HasKey(kRatedKey);
    // Without a service _reviewManager stays null, and both review flows test for that and end
    // early.
    if (ReviewService* service = GetEngine().Service<ReviewService>()) {
        _reviewManager = service->CreateClient();
    } else {
        GetLog().Warning("No store review service on this platform; the rating prompt shows no dialog");
    }
    StartRoutine(StartRequestReviewFlow());
}

void Rate::OnUpdate() {
    const std::int64_t threshold = RateCountToShow;
    if (threshold < 1) {
        return;
    }
    // The 32-bit counter is widened to the threshold's 64 bits, so a very large threshold is not
    // cut short. With a threshold of 5, a count of 4 waits and a count of 5 opens the prompt.
    if (static_cast<std::int64_t>(RateCounter.Get()) < threshold) {
        return;
    }
    if (alreadyRated) {
        return; // the counter goes on counting
    }
    RateCounter = 0;
    OpenRateUI();
}

void Rate::OpenRateUI() {
    Rate* current = self.Live();
    if (current == nullptr) {
        return; // no scene with a rating component is running
    }
    ActivateNativeRate();
    // The routine that hides the panel waits two seconds first, so showing it after that routine
    // has started still comes before the hiding.
    SetShown(current->LoadingUI, true);
    current->ActivateAlreadyRated();
}

void Rate::ActivateNativeRate() {
    if (Rate* current = self.Live()) {
        current->OpenAppReview();
    }
}

void Rate::OpenAppReview() {
    StartRoutine(OpenReviewFlow());
    StartRoutine(CloseLoadingUIDelay());
}

// Stored as the prompt opens, whatever the store then reports. The key serves as its own value
// because only its presence is tested at start-up.
void Rate::ActivateAlreadyRated() {
    alreadyRated = true;
    Settings& settings = GetEngine().GetSettings();
    settings.SetString(kRatedKey, kRatedKey);
    settings.Save();
}

void Rate::CloseRateUI() {
    SetShown(OfficialRateSystem, false);
}

// A failure here leaves the information empty, and OpenReviewFlow then asks again when a prompt
// opens.
Routine Rate::StartRequestReviewFlow() {
    co_await NextFrame();
    if (!_reviewManager) {
        co_return;
    }
    const ReviewInfoResult result = co_await _reviewManager->RequestReviewFlow();
    if (result.error != ReviewErrorCode::NoError) {
        WriteError(result.error);
        co_return;
    }
    _playReviewInfo = result.info;
}

Routine Rate::OpenReviewFlow() {
    if (!_reviewManager) {
        co_return;
    }
    if (!_playReviewInfo) {
        const ReviewInfoResult result = co_await _reviewManager->RequestReviewFlow();
        if (result.error != ReviewErrorCode::NoError) {
            WriteError(result.error);
            co_return;
        }
        _playReviewInfo = result.info;
    }
    co_await WaitSeconds(kBeforeLaunchSeconds);
    if (!_playReviewInfo) {
        // Another flow launched with it during the wait; without information there is nothing to launch.
        WriteError(ReviewErrorCode::ErrorLaunchingFlow);
        co_return;
    }
    const ReviewErrorCode launched = co_await _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    // Dropped whether or not the launch succeeded, so the next prompt requests new information.
    _playReviewInfo.reset();
    if (launched != ReviewErrorCode::NoError) {
        WriteError(launched);
    }
}

Routine Rate::CloseLoadingUIDelay() {
    co_await WaitSeconds(kLoadingSeconds);
    SetShown(LoadingUI, false);
}

void Rate::WriteError(ReviewErrorCode code) const {
    GetLog().Info("*****RATE ERROR: " + std::string(ReviewErrorCodeName(code)) + "*******");
}

} // namespace pellmoor
