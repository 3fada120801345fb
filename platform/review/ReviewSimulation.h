// How the simulated review service behaves in a run: the "review" section of the platform
// simulation settings (docs/platform.md). Each step ends with its outcome after its seconds of game
// time; a launch that ends without error shows the dialog and waits for the player.
// Dependencies: the service's error codes.
#pragma once

#include "platform/review/ReviewService.h"

namespace pellmoor {

struct ReviewStepSimulation {
    ReviewErrorCode outcome = ReviewErrorCode::NoError;
    double seconds = 0.5; // game time until it ends (a launch: until the dialog shows)
};

struct ReviewSimulation {
    ReviewStepSimulation request;
    ReviewStepSimulation launch;
};

} // namespace pellmoor
