// The store's in-app review service, as the rating prompt uses it: create a client, request review
// information, launch the review dialog with it. Both are asynchronous operations that a routine
// awaits, ending with one of the service's error codes. Whether the dialog shows anything and what
// the player picks stay with the store: the app never learns it.
// Backends: SimulatedReviewService (the app: delays and outcomes from the platform settings, the
// dialog drawn on the top layer) and ScriptedReviewService (tests finish each operation by hand).
// Dependencies: the engine's asynchronous operation type.
#pragma once

#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace pellmoor {

enum class ReviewErrorCode { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreAppNotFound };

// "NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow", "StoreAppNotFound".
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
inline constexpr std::array<ReviewErrorCode, 4> kReviewErrorCodes{
    ReviewErrorCode::NoError, ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow,
    ReviewErrorCode::StoreAppNotFound};

// What the service hands out for one launch of the dialog; opaque to the game.
struct ReviewInfo {
    std::uint64_t id = 0;
    friend bool operator==(const ReviewInfo&, const ReviewInfo&) = default;
};

struct ReviewInfoResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info; // set exactly when `error` is NoError
};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual AsyncOperation<ReviewInfoResult> RequestReviewFlow() = 0;
    virtual AsyncOperation<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // A client lives as long as its owner wants; it may outlive no service.
    virtual std::unique_ptr<ReviewManager> CreateClient() = 0;
};

} // namespace pellmoor
