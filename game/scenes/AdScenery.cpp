#include "game/scenes/AdScenery.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/FallbackAdsManager.h"
#include "game/ads/TestAdShow.h"
#include "game/content/Content.h"
#include "game/play/LaunchProgressBar.h"
#include "game/play/StartupAdSequencer.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/SceneText.h"
#include "platform/ads/PrimaryAdNetwork.h"

namespace pellmoor {

namespace {

// The screen a player waits on at launch: the game's name, and a bar that fills over the wait.
SceneObject* BuildLaunchOverlay(Engine& engine, SceneObject* parent) {
    const GameContent* content = engine.Service<const GameContent>();
    SceneObject* overlay = MakeBlocker(engine, parent, "LoadingUI", style::kBackground);
    MakeSprite(engine, overlay, "Backdrop", RectTransform::Fill(), "backdrop", false);
    SceneObject* mark = engine.CreateObject("Mark", overlay);
    mark->Layout() = RectTransform::Box({0.5f, 0.0f}, {200.0f, 110.0f}, {0.0f, 230.0f});
    MakeImage(engine, mark, "First", RectTransform::Box({0.5f, 0.5f}, {110.0f, 110.0f}, {-38.0f, 0.0f}),
              style::kFirstSide, 55.0f);
    MakeImage(engine, mark, "Second", RectTransform::Box({0.5f, 0.5f}, {110.0f, 110.0f}, {38.0f, 0.0f}),
              style::kSecondSide, 55.0f);
    TranslatedLabel(engine, overlay, "Title", Band(300.0f, 450.0f, style::kMargin), content, "GameTitle",
                    "Pellmoor", {.size = 112.0f, .bold = true});

    SceneObject* bar =
        MakeImage(engine, overlay, "ProgressBar", RectTransform::Box({0.5f, 0.0f}, {480, 20}, {0, 780}),
                  style::kSurfaceRaised, 10.0f);
    SceneObject* fill = MakeImage(engine, bar, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}}, style::kText, 10.0f);
    bar->AddComponent<LaunchProgressBar>()->Fill = Handle<SceneObject>(fill);
    TranslatedLabel(engine, overlay, "Loading", Band(810.0f, 870.0f, style::kMargin), content, "Loading",
                    "Loading", {.size = 32.0f, .color = style::kTextMuted});
    overlay->SetActive(false);
    return overlay;
}

// The two seconds before an in-play interstitial.
SceneObject* BuildLoadAdOverlay(Engine& engine, SceneObject* parent) {
    return MakeWaitingPanel(engine, parent, "LoadAdObject", WaitingCard::Still);
}

} // namespace

void BuildAdManagers(Engine& engine) {
    // This build has no accounts at either network, so both serve their test ads; the sample units
    // stand in for the unit ids an account would give.
    auto* primary = engine.CreateObject("AdmobManager")->AddComponent<AdmobManager>();
    primary->ShowTestAds = true;
    primary->AdsEnabled = true;
    primary->ShouldShowBanner = true;
    primary->RewardedAdEnabled = true;
    primary->OpenAdEnabled = true;

    auto* fallback = engine.CreateObject("FallbackAdsManager")->AddComponent<FallbackAdsManager>();
    fallback->TestMode = true;
    // Its banner would take the primary banner's place at the bottom centre and stay there in every
    // screen, where the primary one is hidden in the menus on purpose.
    fallback->EnableBanner = false;

    SceneObject* holder = engine.CreateObject("StartupAdSequencer");
    holder->SetSortOrder(kAdOverlaySortOrder);
    auto* sequencer = holder->AddComponent<StartupAdSequencer>();
    // The overlay holds the screen for the start-up ad; with no ad network there is nothing to wait for.
    sequencer->FeatureEnabled = engine.Service<PrimaryAdNetwork>() != nullptr;
    // Under the sequencer, so it survives with it and a later copy of the menu takes its own along
    // when it removes itself.
    sequencer->LoadingUI = Handle<SceneObject>(BuildLaunchOverlay(engine, holder));
}

void BuildAdPacing(Engine& engine) {
    SceneObject* holder = engine.CreateObject("TestAdShow");
    holder->SetSortOrder(kAdOverlaySortOrder);
    auto* pacing = holder->AddComponent<TestAdShow>();
    pacing->LoadAdObject = Handle<SceneObject>(BuildLoadAdOverlay(engine, holder));
}

} // namespace pellmoor
