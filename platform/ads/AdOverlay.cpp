#include "platform/ads/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace pellmoor {

namespace {

constexpr Color kAdBackdrop = Color::Hex(0x0B0F1F);
constexpr Color kAdPanel = Color::Hex(0xF4F5FA);
constexpr Color kAdInk = Color::Hex(0x1B1F33);
constexpr Color kTestMark = Color::Hex(0xF5B700);
constexpr Color kCloseDisc = Color{0, 0, 0, 150};
// Ad texts may shrink further than the dialogs' before they would overflow.
constexpr float kSmallestText = 0.5f;

// Counts the full-screen ad down on game time and owns its closing, so a close can only happen once
// and always reports whether the ad ran to the end.
class AdCountdown final : public Component {
public:
    FullScreenAdHooks hooks;
    Handle<Label> countdown;
    Handle<SceneObject> close;
    std::string prefix;
    double seconds = 0.0;

    // Once everything above is set: the countdown starts from the frame the ad appears in.
    void Begin() {
        m_Start = GetEngine().Time();
        Refresh();
    }
    void OnUpdate() override { Refresh(); }

    void Close() {
        if (m_Closed) {
            return;
        }
        m_Closed = true;
        // Off the tag at once: "shown" ends with the tap, not with the end-of-frame destroy.
        Object().SetTag("Untagged");
        GetEngine().Destroy(&Object());
        if (hooks.onClose) {
            hooks.onClose(m_Finished);
        }
    }

private:
    void Refresh() {
        if (m_Closed) {
            return;
        }
        const double remaining = seconds - (GetEngine().Time() - m_Start);
        if (!m_Finished && remaining <= 1e-9) {
            m_Finished = true;
            if (SceneObject* button = close.Get()) {
                button->SetActive(true);
            }
            if (Label* label = countdown.Get()) {
                label->Object().SetActive(false);
            }
            if (hooks.onCountdownEnd) {
                hooks.onCountdownEnd();
            }
            return;
        }
        if (Label* label = countdown.Get(); label != nullptr && !m_Finished) {
            label->text = prefix + std::to_string(static_cast<long long>(std::ceil(remaining - 1e-9)));
        }
    }

    double m_Start = 0.0;
    bool m_Finished = false;
    bool m_Closed = false;
};

SceneObject* TestMark(Engine& engine, SceneObject* parent, const RectTransform& rect, float fontSize) {
    SceneObject* mark = MakeChild(engine, parent, "TestAdMark", rect);
    AddImage(mark, kTestMark, rect.offsetMax.y - rect.offsetMin.y > 40 ? 12.0f : 4.0f);
    SceneObject* text = MakeChild(engine, mark, "Text", RectTransform::Fill(2));
    AddLabel(text, "Test Ad", fontSize, true, kAdInk, kSmallestText)->wrap = false;
    return mark;
}

} // namespace

SceneObject* ShowFullScreenAd(Engine& engine, const FullScreenAdLook& look, FullScreenAdHooks hooks) {
    SceneObject* root = engine.CreateObject(look.name);
    engine.MarkSurviving(root);
    root->SetSortOrder(kAdFullScreenSortOrder);
    root->Layout() = RectTransform::Fill();
    if (!look.tag.empty()) {
        root->SetTag(look.tag);
    }
    // The backdrop takes every press: nothing of the game beneath can be reached while it shows.
    AddImage(root, kAdBackdrop, 0.0f, true);

    SceneObject* card =
        MakeChild(engine, root, "Card", RectTransform::Box({0.5f, 0.5f}, {600, 900}, {0, 30}));
    AddImage(card, kAdPanel, 24.0f);
    SceneObject* creative = MakeChild(engine, card, "Creative", {{0, 0}, {1, 0}, {30, 30}, {-30, 690}});
    auto* picture = AddImage(creative, Color{}, 16.0f, true);
    picture->sprite = look.creative;
    picture->preserveAspect = true;
    SceneObject* headline = MakeChild(engine, card, "Headline", {{0, 1}, {1, 1}, {30, -190}, {-30, -30}});
    AddLabel(headline, look.headline, 40.0f, true, kAdInk, kSmallestText);
    if (look.testAd) {
        TestMark(engine, root, RectTransform::Box({0.5f, 0.0f}, {200, 56}, {0, 60}), 30.0f);
    }

    SceneObject* countdown =
        MakeChild(engine, root, "Countdown", RectTransform::Box({0.0f, 0.0f}, {300, 60}, {190, 60}));
    Label* countdownLabel = AddLabel(countdown, "", 30.0f, true, Color{}, kSmallestText);
    countdownLabel->align = TextAlign::Left;

    SceneObject* close =
        MakeChild(engine, root, "Close", RectTransform::Box({1.0f, 0.0f}, {88, 88}, {-64, 60}));
    AddImage(close, kCloseDisc, 44.0f, true);
    close->AddComponent<Button>();
    SceneObject* cross = MakeChild(engine, close, "Icon", RectTransform::Fill(20));
    AddImage(cross, Color{})->sprite = "close";
    close->SetActive(look.closableEarly);

    auto* timer = root->AddComponent<AdCountdown>();
    timer->countdown = Handle<Label>(countdownLabel);
    timer->close = Handle<SceneObject>(close);
    timer->prefix = look.countdownPrefix;
    timer->seconds = look.seconds;
    std::function<void()> onClick = hooks.onClick;
    timer->hooks = std::move(hooks);
    const Handle<AdCountdown> timerLink(timer);
    close->GetComponent<Button>()->AddListener([timerLink] {
        if (AdCountdown* live = timerLink.Get()) {
            live->Close();
        }
    });
    creative->AddComponent<Button>()->AddListener([onClick] {
        if (onClick) {
            onClick();
        }
    });
    // The networks' own ads take the back key and do nothing with it: only Close ends them.
    engine.ClaimBackKey(*root, [] {});
    timer->Begin();
    return root;
}

SceneObject* MakeBannerAd(Engine& engine, const BannerLook& look, BannerHooks hooks) {
    SceneObject* root = engine.CreateObject(look.name);
    engine.MarkSurviving(root);
    root->SetSortOrder(kAdBannerSortOrder);
    // Kept whole inside the canvas whatever the anchor: a banner never hangs off the edge.
    const float width = std::min(look.width * kCanvasUnitsPerPoint, kCanvasWidth);
    const float height = std::min(look.height * kCanvasUnitsPerPoint, kCanvasHeight);
    const float x = look.anchorX * kCanvasWidth + (0.5f - look.anchorX) * width;
    const float y = look.anchorY * kCanvasHeight + (0.5f - look.anchorY) * height;
    root->Layout() = RectTransform::Box({0.0f, 0.0f}, {width, height}, {x, y});
    AddImage(root, kAdPanel, 0.0f, true);
    auto onClick = std::move(hooks.onClick);
    root->AddComponent<Button>()->AddListener([onClick] {
        if (onClick) {
            onClick();
        }
    });

    SceneObject* creative = MakeChild(engine, root, "Creative", RectTransform::Fill(2));
    auto* picture = AddImage(creative, Color{});
    picture->sprite = look.creative;
    if (look.testAd) {
        TestMark(engine, root, {{0, 0.5f}, {0, 0.5f}, {12, -24}, {168, 24}}, 32.0f);
    }
    // A finger-sized area at the banner's right end around a small disc: the ad stays an ad.
    SceneObject* close = MakeChild(engine, root, "Close", {{1, 0.5f}, {1, 0.5f}, {-88, -44}, {0, 44}});
    AddImage(close, Color{0, 0, 0, 0}, 0.0f, true);
    SceneObject* disc = MakeChild(engine, close, "Disc", RectTransform::Box({0.5f, 0.5f}, {44, 44}));
    AddImage(disc, kCloseDisc, 22.0f, false);
    AddImage(MakeChild(engine, disc, "Icon", RectTransform::Fill(10)), Color{})->sprite = "close";
    const Handle<SceneObject> rootLink(root);
    auto onClose = std::move(hooks.onClose);
    close->AddComponent<Button>()->AddListener([rootLink, onClose] {
        if (SceneObject* banner = rootLink.Get()) {
            banner->SetActive(false);
        }
        if (onClose) {
            onClose();
        }
    });
    return root;
}

} // namespace pellmoor
