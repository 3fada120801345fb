// The second mobile ad network as the game sees it: initialisation with a game id and a test-mode
// flag, full-screen placements loaded and shown by id with listener callbacks, and one banner.
// Two backends implement it: SimulatedFallbackAdNetwork (the app's, driven by the platform
// settings, drawing on the top layer) and ScriptedFallbackAdNetwork (tests).
// Contract shared by both: every listener call and banner callback runs on the engine thread, in a
// later frame than the call that caused it; a placement is ready after it reports loaded and stops
// being ready once shown; a show of a placement that is not ready ends in a show failure. Listeners
// are shared: the network keeps each one until it has made its last call on it.
// Limits: no consent, no metadata, one banner at a time. Dependencies: the standard library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pellmoor {

enum class FallbackInitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class FallbackLoadError { Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class FallbackShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
// How a show ended: watched to the end, closed early, or neither (the network could not tell).
enum class FallbackShowCompletionState { Completed, Skipped, Unknown };
enum class FallbackBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Center
};

// The printed names, as log lines and settings files use them ("NoFill", "Skipped").
std::string_view FallbackName(FallbackInitializationError error);
std::string_view FallbackName(FallbackLoadError error);
std::string_view FallbackName(FallbackShowError error);
std::string_view FallbackName(FallbackShowCompletionState state);

class FallbackInitializationListener {
public:
    virtual ~FallbackInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(FallbackInitializationError error, const std::string& message) = 0;
};

class FallbackLoadListener {
public:
    virtual ~FallbackLoadListener() = default;
    virtual void OnFallbackAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnFallbackAdsFailedToLoad(const std::string& placementId, FallbackLoadError error,
                                           const std::string& message) = 0;
};

class FallbackShowListener {
public:
    virtual ~FallbackShowListener() = default;
    virtual void OnFallbackAdsShowFailure(const std::string& placementId, FallbackShowError error,
                                          const std::string& message) = 0;
    virtual void OnFallbackAdsShowStart(const std::string& placementId) = 0;
    virtual void OnFallbackAdsShowClick(const std::string& placementId) = 0;
    virtual void OnFallbackAdsShowComplete(const std::string& placementId,
                                           FallbackShowCompletionState state) = 0;
};

struct FallbackBannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct FallbackBannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class FallbackAdNetwork {
public:
    virtual ~FallbackAdNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::shared_ptr<FallbackInitializationListener> listener) = 0;
    virtual void Load(const std::string& placementId, std::shared_ptr<FallbackLoadListener> listener) = 0;
    virtual void Show(const std::string& placementId, std::shared_ptr<FallbackShowListener> listener) = 0;

    virtual void SetBannerPosition(FallbackBannerPosition position) = 0;
    virtual void LoadBanner(const std::string& placementId, FallbackBannerLoadOptions options) = 0;
    virtual void ShowBanner(const std::string& placementId, FallbackBannerOptions options) = 0;
    // Takes the banner off the screen; with `destroy` it must be loaded again before the next show.
    virtual void HideBanner(bool destroy) = 0;
};

} // namespace pellmoor
