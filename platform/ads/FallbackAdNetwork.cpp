/*
 * Turns four enums of the fallback network into fixed text, one overload per enum, picked by the
 * argument's type. For initialization and load errors, PlatformSettings.cpp matches file text
 * against these same strings, so changing one changes which settings files are accepted. The views
 * point at string literals and stay valid for the whole run.
 */
#include "platform/ads/FallbackAdNetwork.h"

namespace pellmoor {

std::string_view FallbackName(FallbackInitializationError error) {
    switch (error) {
    case FallbackInitializationError::InternalError:
        return "InternalError";
    case FallbackInitializationError::InvalidArgument:
        return "InvalidArgument";
    case FallbackInitializationError::AdBlockerDetected:
        return "AdBlockerDetected";
    }
    // Reached only by a value that is no enumerator, such as one made by a cast.
    return "InternalError";
}

std::string_view FallbackName(FallbackLoadError error) {
    switch (error) {
    case FallbackLoadError::Initialize:
        return "Initialize";
    case FallbackLoadError::Internal:
        return "Internal";
    case FallbackLoadError::InvalidArgument:
        return "InvalidArgument";
    case FallbackLoadError::NoFill:
        return "NoFill";
    case FallbackLoadError::Timeout:
        return "Timeout";
    }
    return "Internal";
}

std::string_view FallbackName(FallbackShowError error) {
    switch (error) {
    case FallbackShowError::NotInitialized:
        return "NotInitialized";
    case FallbackShowError::NotReady:
        return "NotReady";
    case FallbackShowError::VideoPlayerError:
        return "VideoPlayerError";
    case FallbackShowError::InvalidArgument:
        return "InvalidArgument";
    case FallbackShowError::NoConnection:
        return "NoConnection";
    case FallbackShowError::AlreadyShowing:
        return "AlreadyShowing";
    case FallbackShowError::InternalError:
        return "InternalError";
    }
    return "InternalError";
}

std::string_view FallbackName(FallbackShowCompletionState state) {
    switch (state) {
    case FallbackShowCompletionState::Completed:
        return "Completed";
    case FallbackShowCompletionState::Skipped:
        return "Skipped";
    case FallbackShowCompletionState::Unknown:
        return "Unknown";
    }
    // The error overloads end in an internal error; a state outside the enum ends as Unknown, so
    // it never reads as Completed.
    return "Unknown";
}

} // namespace pellmoor
