/*
 * Maps each review error code to its own name as text.
 */
#include "platform/review/ReviewService.h"

namespace pellmoor {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    case ReviewErrorCode::StoreAppNotFound:
        return "StoreAppNotFound";
    }
    // Reached only by a value outside the enumerators, which is then reported as a failed request.
    return "ErrorRequestingFlow";
}

} // namespace pellmoor
