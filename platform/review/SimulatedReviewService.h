// The app's review service: a simulation driven by the platform settings ("review"), so the rating
// prompt can be played and tested. A request for review information ends after the settings'
// seconds of game time with their outcome (review information when it is NoError). A launch waits
// its seconds, then either ends with its outcome or, for NoError, shows `ReviewDialog` on the top
// layer and ends when the player closes it. While a dialog is up, a second launch shows nothing and
// ends at once without error, as a store does when it decides not to ask again. Operations end in a
// frame after the one they were started in, never inside the call. Dialog texts follow the device's
// language. Every call is recorded as service "review" for the driver's `services`.
// Limits: review information never expires and may be used more than once.
// Dependencies: the engine; platform/device for the language.
#pragma once

#include "platform/review/ReviewService.h"
#include "platform/review/ReviewSimulation.h"

#include <memory>
#include <string>

namespace pellmoor {

class Engine;

class SimulatedReviewService final : public ReviewService {
public:
    SimulatedReviewService(Engine& engine, ReviewSimulation settings, std::string appName);
    ~SimulatedReviewService() override;
    SimulatedReviewService(const SimulatedReviewService&) = delete;
    SimulatedReviewService& operator=(const SimulatedReviewService&) = delete;

    std::unique_ptr<ReviewManager> CreateClient() override;

    struct Core;

private:
    std::shared_ptr<Core> m_Core;
};

} // namespace pellmoor
