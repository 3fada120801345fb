// The rating prompt. Opens the store's own review dialog, automatically once the questions loaded in
// this launch reach the remote threshold "ShowRateUsEvery", and whenever a rate button asks. A
// loading panel covers the screen for two seconds while the dialog is prepared. The first opening is
// stored ("rated"), after which the automatic prompt never returns; the buttons keep working. The
// review information is asked for in advance, so a prompt can usually launch without a request.
// One in each scene with rate buttons: the static operations act on the most recently started one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "platform/review/ReviewService.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace pellmoor {

class SceneObject;

class Rate : public Component {
public:
    static constexpr const char* kRatedKey = "rated";

    // Questions loaded since launch or since the last automatic prompt.
    static inline ProcessState<std::int32_t> RateCounter{0};
    // Remote threshold; the remote configuration's worker threads write it. Below 1: no automatic prompt.
    static inline AtomicProcessState<std::int64_t> RateCountToShow{0};
    // The most recently started rating component.
    static inline ProcessState<Handle<Rate>> self{};

    // A rating panel of the scene's own, hidden by CloseRateUI; nothing here shows it.
    Handle<SceneObject> OfficialRateSystem;
    // Covers the screen while the review dialog is prepared.
    Handle<SceneObject> LoadingUI;

    Rate() = default;
    Rate(const Rate& other);

    void OnFirstRun() override;
    void OnUpdate() override;

    // The rate buttons of the main menu and the pause panel open the prompt through here, whatever
    // the counter and the stored setting say.
    static void OpenRateUI();
    static void ActivateNativeRate();
    void OpenAppReview();
    void ActivateAlreadyRated();
    // For a close control of OfficialRateSystem.
    void CloseRateUI();

    Routine StartRequestReviewFlow();
    Routine OpenReviewFlow();
    Routine CloseLoadingUIDelay();

    bool AlreadyRated() const { return alreadyRated; }
    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

private:
    void WriteError(ReviewErrorCode code) const;

    bool alreadyRated = false;
    std::unique_ptr<ReviewManager> _reviewManager;
    std::optional<ReviewInfo> _playReviewInfo;
};

} // namespace pellmoor
