/*
 * Turns app states and ad responses into text and tests unit ids for the sample prefix.
 */
#include "platform/ads/PrimaryAdNetwork.h"

namespace pellmoor {

std::string_view AppStateName(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

std::string ResponseInfo::ToString() const {
    return "{ResponseId: " + responseId + ", Source: " + source + "}";
}

bool IsSampleUnitId(std::string_view unitId) {
    // The bare prefix, with no unit after it, is not enough.
    return unitId.starts_with(kSampleUnitPrefix) && unitId.size() > kSampleUnitPrefix.size();
}

} // namespace pellmoor
