// Sections: formats and their names; Core (the state every ad shares); SimAd and the
// three full-screen formats; the banner view; the network's own calls (initialise, app state).
#include "platform/ads/SimulatedPrimaryAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/AdOverlay.h"

#include <map>
#include <nlohmann/json.hpp>

namespace pellmoor {

namespace {

// Plays the primary ad network inside the game: calls are recorded, and outcomes come back as jobs
// on one shared callback queue. The network object owns Core, while ads, banners and queued jobs
// hold it weakly, so calls on them after the network has gone have no effect on screen and raise
// no events. Loading needs an Initialize that has already succeeded; a filled load hands over an
// ad object, whose Show draws the overlay and turns the overlay's hooks into the ad's events.
// Banners take a separate path: they load and draw themselves and only log a failure.
enum class Format { AppOpen, Interstitial, Rewarded };

constexpr const char* kService = "primary_ads";
// What a shown app-open ad reports as paid: a made-up price, so the paid event has something real
// to print.
constexpr std::int64_t kPaidMicros = 1500;
constexpr const char* kPaidCurrency = "USD";
constexpr const char* kNotInitialized = "The ad network is not initialized.";
constexpr const char* kNoUnitId = "The ad unit id is empty.";

// The result is also the tail of recorded call names, as in "ShowRewardedAd" or
// "DestroyAppOpenAd", and part of the response id, so changing a text here changes what the
// service record shows. There is no default case, which lets a compiler warn when a new format is
// left out.
const char* FormatName(Format format) {
    switch (format) {
    case Format::AppOpen:
        return "AppOpenAd";
    case Format::Rewarded:
        return "RewardedAd";
    case Format::Interstitial:
        break;
    }
    return "InterstitialAd";
}

const char* ObjectName(Format format) {
    switch (format) {
    case Format::AppOpen:
        return "Ad_AppOpen";
    case Format::Rewarded:
        return "Ad_Rewarded";
    case Format::Interstitial:
        break;
    }
    return "Ad_Interstitial";
}

const char* Headline(Format format) {
    switch (format) {
    case Format::AppOpen:
        return "Welcome back! This app-open ad keeps the game free.";
    case Format::Rewarded:
        return "Watch to the end to earn your reward.";
    case Format::Interstitial:
        break;
    }
    return "A short break for an ad.";
}

// Skips an event nobody has set. The function is taken by reference and read when the queued job
// runs, so a handler attached after Show but before that job still hears the event.
void Fire(const std::function<void()>& event) {
    if (event) {
        event();
    }
}

} // namespace

// The state shared by the network, its ads and its banners. Only the network holds it strongly for
// long; others lock a weak pointer for the length of one call or job.
struct SimulatedPrimaryAdNetwork::Core {
    enum class Init { Uninitialized, Initializing, Ready, Failed };

    Core(Engine& owner, PrimaryAdSimulation simulation)
        : engine(owner), settings(std::move(simulation)), queue(owner, "PrimaryAdNetwork") {}

    void Record(const char* call, nlohmann::json args = nlohmann::json::object()) {
        engine.ServiceCalls().Record(kService, call, std::move(args));
    }
    const PrimaryFormatSimulation& Simulation(Format format) const {
        switch (format) {
        case Format::AppOpen:
            return settings.appOpen;
        case Format::Rewarded:
            return settings.rewarded;
        case Format::Interstitial:
            break;
        }
        return settings.interstitial;
    }
    // Why a load cannot even start, if it cannot.
    std::optional<std::string> Refusal(const std::string& unitId) const {
        // Initializing and Failed refuse just as Uninitialized does, and this test comes first, so
        // an empty unit id is only reported once the network is ready.
        if (init != Init::Ready) {
            return kNotInitialized;
        }
        if (unitId.empty()) {
            return kNoUnitId;
        }
        return std::nullopt;
    }

    // Held by reference, so the engine must outlive this object.
    Engine& engine;
    PrimaryAdSimulation settings;
    AdCallbackQueue queue;
    Init init = Init::Uninitialized;
    std::map<AppStateHandlerId, std::function<void(AppState)>> appHandlers;
    AppStateHandlerId nextHandler = 1;
    // Set when the first handler is added and not cleared when handlers are removed, so the queue
    // gets its listener once.
    bool listening = false;
    // The full-screen ad on screen, if any: the network shows one at a time.
    Handle<SceneObject> showing;
    // Counts filled full-screen loads of all three formats together; refused and failed loads take
    // no number.
    int serial = 0;
};

namespace {

using Core = SimulatedPrimaryAdNetwork::Core;

// Base is the public interface of one format; this template supplies everything but Show, whose
// signature differs for rewarded ads. Instances must be owned by a shared_ptr, as BeginLoad makes
// them, because Present calls shared_from_this.
template <class Base>
class SimAd : public Base, public std::enable_shared_from_this<SimAd<Base>> {
public:
    // The serial makes response ids differ between ads: an interstitial loaded first and a
    // rewarded ad second get "sim-InterstitialAd-1" and "sim-RewardedAd-2".
    SimAd(std::weak_ptr<Core> core, Format format, std::string unitId, int serial)
        : m_Core(std::move(core)), m_Format(format), m_UnitId(std::move(unitId)),
          m_ResponseId(std::string("sim-") + FormatName(format) + "-" + std::to_string(serial)) {}

    // Tells only whether this ad is unused. It does not look at other ads, so Show can still fail
    // while another one is on screen.
    bool CanShowAd() const override { return !m_Shown && !m_Destroyed; }
    // Only bars later shows; an ad already on screen stays up until it is closed. The flag is set
    // even when the network has gone.
    void Destroy() override {
        if (auto core = m_Core.lock()) {
            core->Record((std::string("Destroy") + FormatName(m_Format)).c_str(), {{"unitId", m_UnitId}});
        }
        m_Destroyed = true;
    }
    std::optional<ResponseInfo> GetResponseInfo() const override {
        return ResponseInfo{m_ResponseId,
                            IsSampleUnitId(m_UnitId) ? "simulated network, test ad" : "simulated network"};
    }

protected:
    // Shows the ad or reports why not. Each outcome goes through the queue, and the jobs hold the
    // ad strongly, so it lives until its events are delivered even if the game has dropped its own
    // pointer.
    void Present(std::function<void(const Reward&)> onReward) {
        auto core = m_Core.lock();
        if (!core) {
            return;
        }
        core->Record((std::string("Show") + FormatName(m_Format)).c_str(), {{"unitId", m_UnitId}});
        std::shared_ptr<SimAd> self = this->shared_from_this();
        // Captures by reference because it is only called within Present; the job it posts
        // outlives this call and therefore copies the ad and the reason.
        auto fail = [&](std::string why) {
            core->queue.Post(0.0, [self, why] {
                if (self->OnAdFullScreenContentFailed) {
                    self->OnAdFullScreenContentFailed(AdError{why});
                }
            });
        };
        if (m_Destroyed) {
            fail("The ad has been destroyed.");
            return;
        }
        if (m_Shown) {
            fail("The ad has already been shown.");
            return;
        }
        // Tested before m_Shown is set, so an ad refused here is not used up and can be shown once
        // the other has closed.
        if (core->showing) {
            fail("Another full screen ad is already showing.");
            return;
        }
        m_Shown = true;

        const PrimaryFormatSimulation& simulation = core->Simulation(m_Format);
        FullScreenAdLook look;
        look.name = ObjectName(m_Format);
        look.tag = "AdmobAd";
        look.creative = simulation.creative;
        look.headline = Headline(m_Format);
        look.testAd = IsSampleUnitId(m_UnitId);
        look.seconds = simulation.showSeconds;
        look.countdownPrefix = m_Format == Format::Rewarded ? "Reward in " : "Close in ";
        // The overlay keeps the hooks after this call returns. A weak pointer keeps them from
        // holding Core, and its engine reference, beyond the network's life.
        const std::weak_ptr<Core> weak = core;
        FullScreenAdHooks hooks;
        hooks.onClick = [weak, self] {
            if (auto live = weak.lock()) {
                live->queue.Post(0.0, [self] { Fire(self->OnAdClicked); });
            }
        };
        // The reward depends on the countdown alone, not on the close. Interstitial and app-open
        // ads pass an empty function, so for them nothing is posted.
        hooks.onCountdownEnd = [weak, onReward] {
            auto live = weak.lock();
            if (live && onReward) {
                live->queue.Post(0.0, [onReward] { onReward(Reward{"reward", 1.0}); });
            }
        };
        hooks.onClose = [weak, self](bool /*finished*/) {
            if (auto live = weak.lock()) {
                // Cleared at once, before the closed event is queued, so a handler of that event
                // can show the next ad without being told one is still showing.
                live->showing.Reset();
                live->queue.Post(0.0, [self] { Fire(self->OnAdFullScreenContentClosed); });
            }
        };
        core->showing = Handle<SceneObject>(ShowFullScreenAd(core->engine, look, std::move(hooks)));
        // One job carries all three events, which fixes their order: opened, impression, paid. The
        // paid value of 1500 micros is 0.0015 US dollars.
        core->queue.Post(0.0, [self] {
            Fire(self->OnAdFullScreenContentOpened);
            Fire(self->OnAdImpressionRecorded);
            if (self->OnAdPaid) {
                self->OnAdPaid(AdValue{kPaidMicros, kPaidCurrency});
            }
        });
    }

private:
    std::weak_ptr<Core> m_Core;
    Format m_Format;
    std::string m_UnitId;
    std::string m_ResponseId;
    bool m_Shown = false;
    bool m_Destroyed = false;
};

class SimInterstitialAd final : public SimAd<InterstitialAd> {
public:
    using SimAd::SimAd;
    void Show() override { Present({}); }
};

class SimAppOpenAd final : public SimAd<AppOpenAd> {
public:
    using SimAd::SimAd;
    void Show() override { Present({}); }
};

class SimRewardedAd final : public SimAd<RewardedAd> {
public:
    using SimAd::SimAd;
    void Show(std::function<void(const Reward&)> onReward) override { Present(std::move(onReward)); }
};

// Shared load path of the three full-screen formats: Ad is the interface the callback receives,
// Impl the class built for it. The callback gets either an ad and no error, or null and an error,
// and must be callable, as it is not checked.
template <class Ad, class Impl>
void BeginLoad(const std::shared_ptr<Core>& core, Format format, const std::string& unitId,
               AdLoadCallback<Ad> onLoaded) {
    // Readiness is judged at the moment of the call. A load asked for while initialisation is
    // still running is refused, not held back until it finishes.
    if (std::optional<std::string> refusal = core->Refusal(unitId)) {
        core->queue.Post(0.0, [onLoaded, why = *refusal] { onLoaded(nullptr, LoadAdError{why}); });
        return;
    }
    const PrimaryFormatSimulation& simulation = core->Simulation(format);
    // A job waiting in Core's own queue with a strong pointer to Core would keep Core alive
    // through itself.
    const std::weak_ptr<Core> weak = core;
    core->queue.Post(simulation.loadSeconds,
                     [weak, format, unitId, onLoaded, fills = simulation.fills, error = simulation.error] {
                         auto live = weak.lock();
                         if (!live) {
                             return;
                         }
                         if (!fills) {
                             onLoaded(nullptr, LoadAdError{error});
                             return;
                         }
                         // The ad is made only when the load time is over, so serials follow the
                         // order in which loads finish, not the order in which they were asked
                         // for.
                         onLoaded(std::make_shared<Impl>(live, format, unitId, ++live->serial), std::nullopt);
                     });
}

// A banner keeps one scene object across loads. Its jobs and hooks hold it weakly, so dropping the
// last outside pointer before a load ends means nothing is drawn.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::weak_ptr<Core> core, std::string unitId, AdSize size, AdPosition position)
        : m_Core(std::move(core)), m_UnitId(std::move(unitId)), m_Size(size), m_Position(position) {}

    void LoadAd(const AdRequest& /*request*/) override {
        auto core = m_Core.lock();
        if (!core) {
            return;
        }
        core->Record("LoadBannerAd", {{"unitId", m_UnitId}});
        if (m_Destroyed) {
            return;
        }
        const std::optional<std::string> refusal = core->Refusal(m_UnitId);
        const PrimaryFormatSimulation& simulation = core->settings.banner;
        // The outcome is settled now and copied into the job; a refusal takes precedence over the
        // simulated error and is answered without the load delay.
        const bool fills = !refusal && simulation.fills;
        const std::string error = refusal.value_or(simulation.error);
        const std::weak_ptr<SimBannerView> weakSelf = weak_from_this();
        core->queue.Post(refusal ? 0.0 : simulation.loadSeconds, [weakSelf, fills, error] {
            auto self = weakSelf.lock();
            auto live = self ? self->m_Core.lock() : nullptr;
            // `live` is null whenever `self` is, so the test stops before `self` is used. A banner
            // destroyed during its load is not drawn.
            if (!live || self->m_Destroyed) {
                return;
            }
            if (!fills) {
                live->engine.GetLog().Info("Primary ad network: the banner failed to load: " + error);
                return;
            }
            self->Draw(*live);
        });
    }
    void Show() override { SetVisible(true, "ShowBanner"); }
    void Hide() override { SetVisible(false, "HideBanner"); }
    void Destroy() override {
        auto core = m_Core.lock();
        if (!core) {
            return;
        }
        core->Record("DestroyBanner", {{"unitId", m_UnitId}});
        m_Destroyed = true;
        // Null when no load has drawn the banner yet, in which case the flag set above is what
        // stops a pending load.
        if (SceneObject* object = m_Object.Get()) {
            core->engine.Destroy(object);
        }
    }

private:
    // The wish is stored even when there is no object yet: Hide during a load makes the banner
    // arrive hidden, and a later Show reveals it.
    void SetVisible(bool visible, const char* call) {
        auto core = m_Core.lock();
        if (!core) {
            return;
        }
        core->Record(call, {{"unitId", m_UnitId}});
        m_Visible = visible;
        if (SceneObject* object = m_Object.Get(); object != nullptr && !m_Destroyed) {
            object->SetActive(visible);
        }
    }

    void Draw(Core& core) {
        // A further load finds the object still there and only reapplies visibility; look and
        // hooks are set up when the object is made.
        if (!m_Object) {
            BannerLook look;
            look.name = "Ad_Banner";
            look.creative = core.settings.banner.creative;
            look.testAd = IsSampleUnitId(m_UnitId);
            look.width = static_cast<float>(m_Size.width);
            look.height = static_cast<float>(m_Size.height);
            // Measured from the top: 0 is the top edge, 0.5 the middle, and every other position
            // ends at 1, the bottom.
            look.anchorY = m_Position == AdPosition::Top      ? 0.0f
                           : m_Position == AdPosition::Center ? 0.5f
                                                              : 1.0f;
            const std::weak_ptr<SimBannerView> weakSelf = weak_from_this();
            BannerHooks hooks;
            // Remembers the player's close, so another LoadAd does not bring the banner back until
            // Show is called.
            hooks.onClose = [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->m_Visible = false;
                }
            };
            m_Object = Handle<SceneObject>(MakeBannerAd(core.engine, look, std::move(hooks)));
        }
        m_Object->SetActive(m_Visible);
    }

    std::weak_ptr<Core> m_Core;
    std::string m_UnitId;
    AdSize m_Size;
    AdPosition m_Position;
    Handle<SceneObject> m_Object;
    bool m_Visible = true;
    bool m_Destroyed = false;
};

} // namespace

SimulatedPrimaryAdNetwork::SimulatedPrimaryAdNetwork(Engine& engine, PrimaryAdSimulation settings)
    : m_Core(std::make_shared<Core>(engine, std::move(settings))) {}

SimulatedPrimaryAdNetwork::~SimulatedPrimaryAdNetwork() = default;

// The state goes from Uninitialized to Initializing and then to Ready or Failed, and stays there;
// calling again after a failure repeats the failure instead of trying anew.
void SimulatedPrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Core& core = *m_Core;
    core.Record("Initialize");
    if (core.init != Core::Init::Uninitialized) {
        // Asking again only repeats the answer, once the first one is in.
        const std::weak_ptr<Core> weak = m_Core;
        // While the first call is pending, a repeat waits its own full initSeconds: with 2 seconds
        // and calls at 0 and 1, the answers are due at 2 and 3. The job reads the state when it
        // runs, not when it is posted.
        core.queue.Post(
            core.init == Core::Init::Initializing ? core.settings.initSeconds : 0.0, [weak, onComplete] {
                if (auto live = weak.lock(); live && onComplete) {
                    onComplete({live->init == Core::Init::Ready,
                                live->init == Core::Init::Ready ? "Ready" : live->settings.initError});
                }
            });
        return;
    }
    core.init = Core::Init::Initializing;
    const std::weak_ptr<Core> weak = m_Core;
    core.queue.Post(core.settings.initSeconds, [weak, onComplete] {
        auto live = weak.lock();
        if (!live) {
            return;
        }
        const bool ready = live->settings.initSucceeds;
        // Set before the callback runs, so onComplete can start loading ads straight away without
        // being refused.
        live->init = ready ? Core::Init::Ready : Core::Init::Failed;
        if (onComplete) {
            onComplete({ready, ready ? "Ready" : live->settings.initError});
        }
    });
}

void SimulatedPrimaryAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
    m_Core->Record("SetiOSAppPauseOnBackground", {{"pause", pause}});
}

// Ids count up from 1 and are not handed out again after removal. The handler must be callable,
// since it is called without a check.
AppStateHandlerId SimulatedPrimaryAdNetwork::AddAppStateHandler(std::function<void(AppState)> handler) {
    Core& core = *m_Core;
    core.Record("AddAppStateHandler");
    if (!core.listening) {
        core.listening = true;
        const std::weak_ptr<Core> weak = m_Core;
        core.queue.SetAppStateListener([weak](bool inBackground) {
            auto live = weak.lock();
            if (!live) {
                return;
            }
            // A handler may add or remove handlers; each one present now hears this change once.
            const auto handlers = live->appHandlers;
            for (const auto& [id, each] : handlers) {
                // With handlers 1, 2 and 3, where 1 removes 2 and adds 4, this change reaches 1
                // and 3: 2 fails this test and 4 is not in the copy. The copy also keeps a handler
                // alive while it removes itself.
                if (live->appHandlers.count(id) != 0) {
                    each(inBackground ? AppState::Background : AppState::Foreground);
                }
            }
        });
    }
    const AppStateHandlerId id = core.nextHandler++;
    core.appHandlers[id] = std::move(handler);
    return id;
}

// An id that is unknown or already removed is recorded and otherwise ignored.
void SimulatedPrimaryAdNetwork::RemoveAppStateHandler(AppStateHandlerId id) {
    m_Core->Record("RemoveAppStateHandler");
    m_Core->appHandlers.erase(id);
}

void SimulatedPrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                                              const AdRequest& /*request*/,
                                              AdLoadCallback<AppOpenAd> onLoaded) {
    // The orientation goes into the record only; it has no effect on the load or on how the ad is
    // drawn.
    m_Core->Record("LoadAppOpenAd",
                   {{"unitId", unitId},
                    {"orientation", orientation == ScreenOrientation::Portrait ? "Portrait" : "Landscape"}});
    BeginLoad<AppOpenAd, SimAppOpenAd>(m_Core, Format::AppOpen, unitId, std::move(onLoaded));
}

void SimulatedPrimaryAdNetwork::LoadInterstitialAd(const std::string& unitId, const AdRequest& /*request*/,
                                                   AdLoadCallback<InterstitialAd> onLoaded) {
    m_Core->Record("LoadInterstitialAd", {{"unitId", unitId}});
    BeginLoad<InterstitialAd, SimInterstitialAd>(m_Core, Format::Interstitial, unitId, std::move(onLoaded));
}

void SimulatedPrimaryAdNetwork::LoadRewardedAd(const std::string& unitId, const AdRequest& /*request*/,
                                               AdLoadCallback<RewardedAd> onLoaded) {
    m_Core->Record("LoadRewardedAd", {{"unitId", unitId}});
    BeginLoad<RewardedAd, SimRewardedAd>(m_Core, Format::Rewarded, unitId, std::move(onLoaded));
}

// Nothing is drawn until LoadAd is called. The caller gets the only lasting strong pointer and
// must keep it for as long as the banner should respond.
std::shared_ptr<BannerView> SimulatedPrimaryAdNetwork::CreateBannerView(const std::string& unitId,
                                                                        AdSize size, AdPosition position) {
    m_Core->Record("CreateBannerView", {{"unitId", unitId}, {"width", size.width}, {"height", size.height}});
    return std::make_shared<SimBannerView>(m_Core, unitId, size, position);
}

} // namespace pellmoor
