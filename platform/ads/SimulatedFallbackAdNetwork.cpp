/*
 * Plays an ad network from settings: each call is recorded, checked against the state in Core, and
 * its outcome goes back through the callback queue. Initialize must have finished successfully
 * before Load, Show or LoadBanner get past their first check. A video placement then goes from
 * Load to Show, which uses up the load; a banner goes from LoadBanner to ShowBanner, and
 * HideBanner either hides or removes it. Queued callbacks and overlay hooks that need Core hold it
 * weakly, so they find nothing once the network is gone.
 */
#include "platform/ads/SimulatedFallbackAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/AdOverlay.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace pellmoor {

namespace {

constexpr const char* kService = "fallback_ads";
constexpr const char* kNotInitialized = "The ad network is not initialized.";

struct Anchor {
    float x;
    float y;
};

// Anchors are fractions of the screen, with x growing to the right and y downwards: TopRight is
// (1, 0) and BottomLeft is (0, 1).
Anchor AnchorOf(FallbackBannerPosition position) {
    switch (position) {
    case FallbackBannerPosition::TopLeft:
        return {0.0f, 0.0f};
    case FallbackBannerPosition::TopCenter:
        return {0.5f, 0.0f};
    case FallbackBannerPosition::TopRight:
        return {1.0f, 0.0f};
    case FallbackBannerPosition::BottomLeft:
        return {0.0f, 1.0f};
    case FallbackBannerPosition::BottomRight:
        return {1.0f, 1.0f};
    case FallbackBannerPosition::Center:
        return {0.5f, 0.5f};
    // Leaves the switch for the final return, which also serves as the answer for a value outside
    // the enum.
    case FallbackBannerPosition::BottomCenter:
        break;
    }
    return {0.5f, 1.0f};
}

} // namespace

// The network holds the one lasting shared pointer to this state. A callback locks its weak
// pointer for as long as it runs, so a listener that drops the network from inside the callback
// does not pull Core away beneath it.
struct SimulatedFallbackAdNetwork::Core {
    enum class Init { Uninitialized, Initializing, Ready, Failed };

    Core(Engine& owner, FallbackAdSimulation simulation)
        : engine(owner), settings(std::move(simulation)), queue(owner, "FallbackAdNetwork") {}

    void Record(const char* call, nlohmann::json args = nlohmann::json::object()) {
        engine.ServiceCalls().Record(kService, call, std::move(args));
    }
    // An id missing from the table gives nullopt, which callers treat as a bad placement rather
    // than falling back to some format.
    std::optional<FallbackFormat> FormatOf(const std::string& placementId) const {
        const auto found = settings.placements.find(placementId);
        return found == settings.placements.end() ? std::nullopt : std::optional(found->second);
    }

    Engine& engine;
    FallbackAdSimulation settings;
    AdCallbackQueue queue;
    Init init = Init::Uninitialized;
    bool testMode = false;
    // One flag per video placement, not a count: two loads of the same id still pay for a single
    // show.
    std::map<std::string, bool, std::less<>> loaded;
    Handle<SceneObject> showing;

    FallbackBannerPosition bannerPosition = FallbackBannerPosition::BottomCenter;
    std::string bannerLoaded; // the banner placement that has loaded, empty when none
    Handle<SceneObject> banner;
    // Replaced by each successful ShowBanner and read by the banner's hooks when they fire.
    FallbackBannerOptions bannerOptions;
};

SimulatedFallbackAdNetwork::SimulatedFallbackAdNetwork(Engine& engine, FallbackAdSimulation settings)
    : m_Core(std::make_shared<Core>(engine, std::move(settings))) {}

SimulatedFallbackAdNetwork::~SimulatedFallbackAdNetwork() = default;

void SimulatedFallbackAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                            std::shared_ptr<FallbackInitializationListener> listener) {
    Core& core = *m_Core;
    core.Record("Initialize", {{"gameId", gameId}, {"testMode", testMode}});
    const std::weak_ptr<Core> weak = m_Core;
    // Reads the state when it runs, not when it is queued, so it must only run after init has left
    // Initializing; anything but Ready is reported as a failure.
    auto answer = [weak, listener] {
        auto live = weak.lock();
        if (!live || !listener) {
            return;
        }
        if (live->init == Core::Init::Ready) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(live->settings.initError, live->settings.initMessage);
        }
    };
    // Only the first call starts anything, so a failed start is not retried and a later test mode
    // is ignored. A repeat during start-up waits the full time again: with initSeconds 1.0, calls
    // at 0 and 0.4 are answered at 1.0 and 1.4, the second after the state is settled.
    if (core.init != Core::Init::Uninitialized) {
        // Asking again only repeats the answer, once the first one is in.
        core.queue.Post(core.init == Core::Init::Initializing ? core.settings.initSeconds : 0.0, answer);
        return;
    }
    if (gameId.empty()) {
        // The state fails at once although the listener hears later, so a Load made straight after
        // this call is already refused.
        core.init = Core::Init::Failed;
        core.queue.Post(0.0, [listener] {
            if (listener) {
                listener->OnInitializationFailed(FallbackInitializationError::InvalidArgument,
                                                 "The game id is empty.");
            }
        });
        return;
    }
    core.init = Core::Init::Initializing;
    core.testMode = testMode;
    // The new state has to be stored before answer runs, because answer picks the listener method
    // from it.
    core.queue.Post(core.settings.initSeconds, [weak, answer] {
        if (auto live = weak.lock()) {
            live->init = live->settings.initSucceeds ? Core::Init::Ready : Core::Init::Failed;
            answer();
        }
    });
}

void SimulatedFallbackAdNetwork::Load(const std::string& placementId,
                                      std::shared_ptr<FallbackLoadListener> listener) {
    Core& core = *m_Core;
    core.Record("Load", {{"placementId", placementId}});
    // The outer lambda may capture by reference since it runs only within Load; the queued one
    // copies what it needs because it outlives the call.
    auto refuse = [&](FallbackLoadError error, std::string message) {
        core.queue.Post(0.0, [listener, placementId, error, message] {
            if (listener) {
                listener->OnFallbackAdsFailedToLoad(placementId, error, message);
            }
        });
    };
    const std::optional<FallbackFormat> format = core.FormatOf(placementId);
    // Initialisation is checked before the placement, so a bad id on a network that is not ready
    // is reported as Initialize, not InvalidArgument.
    if (core.init != Core::Init::Ready) {
        refuse(FallbackLoadError::Initialize, kNotInitialized);
        return;
    }
    if (!format || *format == FallbackFormat::Banner) {
        refuse(FallbackLoadError::InvalidArgument, "Placement " + placementId + " is not a video placement.");
        return;
    }
    const FallbackFormatSimulation& simulation = core.settings.Format(*format);
    const std::weak_ptr<Core> weak = m_Core;
    // Capturing the simulation copies the whole struct, so the delayed answer does not depend on a
    // reference into Core's settings.
    core.queue.Post(simulation.loadSeconds, [weak, listener, placementId, simulation] {
        auto live = weak.lock();
        if (!live) {
            return;
        }
        // Set before the listener is told, so a Show made from OnFallbackAdsAdLoaded finds the
        // placement ready. It is also set when there is no listener.
        if (simulation.fills) {
            live->loaded[placementId] = true;
        }
        if (!listener) {
            return;
        }
        if (simulation.fills) {
            listener->OnFallbackAdsAdLoaded(placementId);
        } else {
            listener->OnFallbackAdsFailedToLoad(placementId, simulation.error, simulation.message);
        }
    });
}

void SimulatedFallbackAdNetwork::Show(const std::string& placementId,
                                      std::shared_ptr<FallbackShowListener> listener) {
    Core& core = *m_Core;
    core.Record("Show", {{"placementId", placementId}});
    auto fail = [&](FallbackShowError error, std::string message) {
        core.queue.Post(0.0, [listener, placementId, error, message] {
            if (listener) {
                listener->OnFallbackAdsShowFailure(placementId, error, message);
            }
        });
    };
    const std::optional<FallbackFormat> format = core.FormatOf(placementId);
    if (core.init != Core::Init::Ready) {
        fail(FallbackShowError::NotInitialized, kNotInitialized);
        return;
    }
    if (!format || *format == FallbackFormat::Banner) {
        fail(FallbackShowError::InvalidArgument, "Placement " + placementId + " is not a video placement.");
        return;
    }
    // Indexing adds a false entry for a placement that has not been loaded, which reads as not
    // ready.
    if (!core.loaded[placementId]) {
        fail(FallbackShowError::NotReady, "Placement " + placementId + " is not ready.");
        return;
    }
    if (core.showing) {
        fail(FallbackShowError::AlreadyShowing, "Another ad is already showing.");
        return;
    }
    // The load is used up only after every check has passed: a show refused with AlreadyShowing
    // keeps its load and can be tried again without another Load.
    core.loaded[placementId] = false;

    const FallbackFormatSimulation& simulation = core.settings.Format(*format);
    const bool rewarded = *format == FallbackFormat::Rewarded;
    FullScreenAdLook look;
    look.name = rewarded ? "FallbackAd_Rewarded" : "FallbackAd_Interstitial";
    look.creative = simulation.creative;
    look.headline = rewarded ? "Watch the whole video for your reward." : "A short video. Close it to skip.";
    look.testAd = core.testMode;
    look.seconds = simulation.showSeconds;
    look.closableEarly = true;
    look.countdownPrefix = rewarded ? "Reward in " : "Ends in ";
    const std::weak_ptr<Core> weak = m_Core;
    FullScreenAdHooks hooks;
    hooks.onClick = [weak, listener, placementId] {
        if (auto live = weak.lock()) {
            live->queue.Post(0.0, [listener, placementId] {
                if (listener) {
                    listener->OnFallbackAdsShowClick(placementId);
                }
            });
        }
    };
    // Whether the countdown had ended decides the result: with showSeconds 5.0, closing at 3
    // seconds gives Skipped and closing at 6 gives Completed.
    hooks.onClose = [weak, listener, placementId](bool finished) {
        auto live = weak.lock();
        if (!live) {
            return;
        }
        // Cleared before the completion is queued, so a listener that shows the next loaded
        // placement from OnFallbackAdsShowComplete is not refused with AlreadyShowing.
        live->showing.Reset();
        const auto state =
            finished ? FallbackShowCompletionState::Completed : FallbackShowCompletionState::Skipped;
        live->queue.Post(0.0, [listener, placementId, state] {
            if (listener) {
                listener->OnFallbackAdsShowComplete(placementId, state);
            }
        });
    };
    core.showing = Handle<SceneObject>(ShowFullScreenAd(core.engine, look, std::move(hooks)));
    core.queue.Post(0.0, [listener, placementId] {
        if (listener) {
            listener->OnFallbackAdsShowStart(placementId);
        }
    });
}

void SimulatedFallbackAdNetwork::SetBannerPosition(FallbackBannerPosition position) {
    m_Core->Record("SetBannerPosition");
    // Read only when ShowBanner builds a banner, so an existing one stays where it is until it is
    // destroyed and shown again.
    m_Core->bannerPosition = position;
}

void SimulatedFallbackAdNetwork::LoadBanner(const std::string& placementId,
                                            FallbackBannerLoadOptions options) {
    Core& core = *m_Core;
    core.Record("LoadBanner", {{"placementId", placementId}});
    // Holds the reason when the call is refused. The format test below compares an optional, so an
    // unknown placement differs from Banner and is refused as well.
    std::optional<std::string> refusal;
    const std::optional<FallbackFormat> format = core.FormatOf(placementId);
    if (core.init != Core::Init::Ready) {
        refusal = kNotInitialized;
    } else if (format != FallbackFormat::Banner) {
        refusal = "Placement " + placementId + " is not a banner placement.";
    }
    const FallbackFormatSimulation& simulation = core.settings.banner;
    const std::weak_ptr<Core> weak = m_Core;
    // A refusal is answered without the load time, while a load that does not fill still waits
    // loadSeconds before its error.
    core.queue.Post(refusal ? 0.0 : simulation.loadSeconds,
                    [weak, placementId, options, refusal, simulation] {
                        auto live = weak.lock();
                        if (!live) {
                            return;
                        }
                        // The refusal text wins over the settings' no-fill message, which is used
                        // only when the call itself was valid.
                        if (refusal || !simulation.fills) {
                            if (options.errorCallback) {
                                options.errorCallback(refusal.value_or(simulation.message));
                            }
                            return;
                        }
                        // There is one slot, so loading a second banner placement replaces the
                        // first. It is filled before loadCallback, which may therefore call
                        // ShowBanner directly.
                        live->bannerLoaded = placementId;
                        if (options.loadCallback) {
                            options.loadCallback();
                        }
                    });
}

void SimulatedFallbackAdNetwork::ShowBanner(const std::string& placementId, FallbackBannerOptions options) {
    Core& core = *m_Core;
    core.Record("ShowBanner", {{"placementId", placementId}});
    // The empty test matters when the placement id is itself empty: it would otherwise match the
    // empty slot and count as loaded.
    if (core.bannerLoaded.empty() || core.bannerLoaded != placementId) {
        // The show options carry no error callback; the log is the only place this can go.
        core.engine.GetLog().Info("Fallback ad network: the banner " + placementId + " is not loaded");
        return;
    }
    core.bannerOptions = std::move(options);
    const std::weak_ptr<Core> weak = m_Core;
    // A banner that was only hidden is reused with its first look and hooks. The hooks look up
    // bannerOptions through Core, so they still run the callbacks of the latest ShowBanner.
    if (!core.banner) {
        BannerLook look;
        look.name = "FallbackAd_Banner";
        look.creative = core.settings.banner.creative;
        look.testAd = core.testMode;
        const Anchor anchor = AnchorOf(core.bannerPosition);
        look.anchorX = anchor.x;
        look.anchorY = anchor.y;
        BannerHooks hooks;
        hooks.onClick = [weak] {
            if (auto live = weak.lock(); live && live->bannerOptions.clickCallback) {
                live->queue.Post(0.0, live->bannerOptions.clickCallback);
            }
        };
        hooks.onClose = [weak] {
            if (auto live = weak.lock(); live && live->bannerOptions.hideCallback) {
                live->queue.Post(0.0, live->bannerOptions.hideCallback);
            }
        };
        core.banner = Handle<SceneObject>(MakeBannerAd(core.engine, look, std::move(hooks)));
    }
    // Brings back a banner that HideBanner(false) switched off.
    core.banner->SetActive(true);
    if (core.bannerOptions.showCallback) {
        core.queue.Post(0.0, core.bannerOptions.showCallback);
    }
}

void SimulatedFallbackAdNetwork::HideBanner(bool destroy) {
    Core& core = *m_Core;
    core.Record("HideBanner", {{"destroy", destroy}});
    SceneObject* banner = core.banner.Get();
    // Taken before the banner is destroyed or switched off, as it could not be read afterwards.
    // Hiding twice therefore queues hideCallback only once.
    const bool wasShown = banner != nullptr && banner->ActiveSelf();
    if (banner != nullptr) {
        // Destroying also forgets the load, so the next ShowBanner needs a new LoadBanner; plain
        // hiding keeps it, and ShowBanner alone is enough.
        if (destroy) {
            core.engine.Destroy(banner);
            core.banner.Reset();
            core.bannerLoaded.clear();
        } else {
            banner->SetActive(false);
        }
    }
    if (wasShown && core.bannerOptions.hideCallback) {
        core.queue.Post(0.0, core.bannerOptions.hideCallback);
    }
}

} // namespace pellmoor
