// The primary mobile ad network as the game sees it: initialisation, the app-state notifications,
// default ad requests, app-open, interstitial and rewarded ads loaded by unit id, and a banner view.
// Two backends implement it: SimulatedPrimaryAdNetwork (the app's, driven by the platform settings,
// drawing its ads on the top layer) and ScriptedPrimaryAdNetwork (tests).
// Contract shared by both: every callback and every ad event runs on the engine thread, in a later
// frame than the call that caused it; an ad object can be shown once; a load completes with either
// an ad or an error. Limits: no targeting, no mediation, no consent; a request's keywords and extras
// are carried but not used. Dependencies: the standard library.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

enum class AppState { Background, Foreground };
std::string_view AppStateName(AppState state);

enum class ScreenOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom, Center };

// Width and height in density-independent points; the standard banner is 320 x 50.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// What initialisation reports; the game ignores it, tests read it.
struct InitializationStatus {
    bool ready = false;
    std::string description;
};

struct LoadAdError {
    std::string message;
    std::string ToString() const { return message; }
};

struct AdError {
    std::string message;
    std::string ToString() const { return message; }
};

// Where an ad came from; its text form goes into the game's log lines.
struct ResponseInfo {
    std::string responseId;
    std::string source;
    std::string ToString() const;
};

struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Shared by the three full-screen formats. The events are the game's to set; the network runs each
// one that is set, on the engine thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // False once shown or destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // `onReward` runs once the player has watched long enough to earn the reward.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // A loaded banner is on screen unless hidden; hiding or showing before it has loaded decides
    // whether it appears when it does.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// Completion of a load: an ad, or no ad and (usually) an error.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<LoadAdError> error)>;

using AppStateHandlerId = std::uint64_t;

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    // Handlers run when the app goes to the background or returns; 0 is never a valid id.
    virtual AppStateHandlerId AddAppStateHandler(std::function<void(AppState)> handler) = 0;
    virtual void RemoveAppStateHandler(AppStateHandlerId id) = 0;

    virtual void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                               const AdRequest& request, AdLoadCallback<AppOpenAd> onLoaded) = 0;
    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
};

// The publisher's sample units (which always serve test ads) share one account prefix.
inline constexpr std::string_view kSampleUnitPrefix = "ca-app-pub-3940256099942544/";
bool IsSampleUnitId(std::string_view unitId);

} // namespace pellmoor
