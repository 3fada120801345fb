// A second ad network for tests: every call is written down with its game time, initialisation and
// loads end as scripted, and a started show runs until the test ends it the way a player would
// (watched to the end, skipped, or neither). Nothing is drawn. Listener calls still arrive on the
// engine thread, in a later frame than the call, through the simulation's delivery queue.
// Limits: an unscripted initialisation succeeds and an unscripted load fills, each after 0 s (the
// next frame); the banner loads unless `bannerFills` is false. Dependencies: the engine,
// AdCallbackQueue.
#pragma once

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/FallbackAdNetwork.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

class Engine;

class ScriptedFallbackAdNetwork final : public FallbackAdNetwork {
public:
    struct Call {
        std::string name;
        std::string placementId;
        double time = 0.0;
    };
    struct LoadScript {
        bool fills = true;
        FallbackLoadError error = FallbackLoadError::NoFill;
        std::string message = "No fill.";
        double seconds = 0.0;
    };

    explicit ScriptedFallbackAdNetwork(Engine& engine);
    ~ScriptedFallbackAdNetwork() override;

    // Scripting
    bool initSucceeds = true;
    FallbackInitializationError initError = FallbackInitializationError::InternalError;
    std::string initMessage = "Scripted failure.";
    double initSeconds = 0.0;
    bool bannerFills = true;
    void QueueLoad(const std::string& placementId, LoadScript script);

    // What happened
    const std::vector<Call>& Calls() const { return m_Calls; }
    int CountCalls(const std::string& name, const std::string& placementId = {}) const;
    std::string GameId() const { return m_GameId; }
    bool TestMode() const { return m_TestMode; }
    bool IsReady(const std::string& placementId) const;
    // The placement being shown, empty when none.
    const std::string& Showing() const { return m_Showing; }
    bool BannerShown() const { return m_BannerShown; }
    FallbackBannerPosition BannerPosition() const { return m_BannerPosition; }

    // What the player does to the show under way; the completion follows in the next frame.
    void FinishShow(FallbackShowCompletionState state);
    void ClickShow();

    // FallbackAdNetwork
    void Initialize(const std::string& gameId, bool testMode,
                    std::shared_ptr<FallbackInitializationListener> listener) override;
    void Load(const std::string& placementId, std::shared_ptr<FallbackLoadListener> listener) override;
    void Show(const std::string& placementId, std::shared_ptr<FallbackShowListener> listener) override;
    void SetBannerPosition(FallbackBannerPosition position) override;
    void LoadBanner(const std::string& placementId, FallbackBannerLoadOptions options) override;
    void ShowBanner(const std::string& placementId, FallbackBannerOptions options) override;
    void HideBanner(bool destroy) override;

private:
    void Note(const std::string& name, const std::string& placementId = {});

    Engine& m_Engine;
    AdCallbackQueue m_Queue;
    std::vector<Call> m_Calls;
    std::map<std::string, std::deque<LoadScript>> m_Scripts;
    std::map<std::string, bool> m_Ready;
    enum class Init { Uninitialized, Initializing, Ready, Failed } m_Init = Init::Uninitialized;
    std::string m_GameId;
    bool m_TestMode = false;
    std::string m_Showing;
    std::shared_ptr<FallbackShowListener> m_ShowListener;
    std::string m_BannerLoaded;
    bool m_BannerShown = false;
    FallbackBannerPosition m_BannerPosition = FallbackBannerPosition::TopLeft;
    FallbackBannerOptions m_BannerOptions;
};

} // namespace pellmoor
