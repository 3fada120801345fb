/*
 * Builds the dialog as a tree of scene objects under one root, then leaves its behaviour to a view
 * component on that root. ShowReviewDialog hands the view handles to the parts it must change,
 * along with the caller's callback. A star press goes to Choose, which repaints the stars,
 * disables the buttons and starts a short wait ending in Close; the quiet button and the back key
 * go to Close directly. Close and teardown both finish in Notify, which empties the callback as it
 * takes it.
 */
#include "platform/review/ReviewDialog.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/Widgets.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace pellmoor {

namespace {

constexpr Color kScrim = Color{0, 0, 0, 150};
constexpr Color kCard = Color::Hex(0xF4F5FA);
constexpr Color kInk = Color::Hex(0x1B1F33);
constexpr Color kInkMuted = Color::Hex(0x5B6180);
constexpr Color kStarOff = Color::Hex(0xC9CDDB);
constexpr Color kStarOn = Color::Hex(0xF5B700);
constexpr Color kQuietButton = Color::Hex(0xE2E5F0);
constexpr Color kIconBack = Color::Hex(0x141A33);

constexpr float kCardWidth = 600.0f;
constexpr float kCardHeight = 520.0f;
constexpr float kCardInset = 36.0f; // the texts' margin at the card's sides
constexpr float kStarSize = 88.0f;
constexpr float kStarStep = 100.0f;

// The track name "Card" has to match the child that ShowReviewDialog creates, or the scaling has
// no target. The fade ends at 0.2 s, just before the card reaches full size at 0.25 s.
ClipPtr PopClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "PopIn";
    clip->Track("", AnimProperty::Alpha, {{0.0, 0.0f}, {0.2, 1.0f, Ease::EaseOut}});
    clip->Track("Card", AnimProperty::Scale, {{0.0, 0.88f}, {0.25, 1.0f, Ease::EaseOut}});
    return clip;
}

// Owns the dialog's closing, so the player's choice ends it once and `onClosed` runs once.
class ReviewDialogView final : public Component {
public:
    std::function<void()> onClosed;
    // The visible shapes from left to right, not the objects that take the taps.
    std::array<Handle<Image>, 5> stars;
    std::vector<Handle<Button>> controls; // every star and "Not now": one choice ends the dialog
    Handle<Label> message;
    // A copy, because the caller's texts need not live until a star is tapped.
    std::string thanks;

    // A second call stops at the flag, so it can neither repaint the stars nor start another wait.
    void Choose(int count) {
        if (m_Chosen) {
            return;
        }
        m_Chosen = true;
        for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
            if (Image* star = stars[static_cast<size_t>(i)].Get()) {
                // With a count of 3, indexes 0 to 2 light up and 3 and 4 go grey.
                star->color = i < count ? kStarOn : kStarOff;
            }
        }
        if (Label* line = message.Get()) {
            line->text = thanks;
        }
        // Disabling "Not now" too keeps a late press from cutting the thanks short. The back key
        // is not in this list and still closes the dialog during the wait.
        for (const Handle<Button>& control : controls) {
            if (Button* button = control.Get()) {
                button->interactable = false;
            }
        }
        StartRoutine(CloseSoon());
    }

    // Can be asked for twice: the back key may close the dialog during the thanks, before
    // CloseSoon gets here. The flag turns the later call into a no-op.
    void Close() {
        if (m_Closed) {
            return;
        }
        m_Closed = true;
        GetEngine().Destroy(&Object());
        Notify();
    }

    // Torn down some other way (the app quitting): whoever waits is still told.
    void OnTeardown() override { Notify(); }

private:
    Routine CloseSoon() {
        co_await WaitSeconds(kReviewThanksSeconds);
        Close();
    }
    // The member is emptied before the callback runs, so a teardown that follows Close, or one the
    // callback itself sets off, finds nothing left to call. An empty function from the caller is
    // skipped.
    void Notify() {
        if (auto callback = std::exchange(onClosed, nullptr)) {
            callback();
        }
    }

    bool m_Chosen = false;
    bool m_Closed = false;
};

} // namespace

SceneObject* ShowReviewDialog(Engine& engine, const ReviewDialogTexts& texts,
                              std::function<void()> onClosed) {
    SceneObject* root = engine.CreateObject("ReviewDialog");
    engine.MarkSurviving(root);
    root->SetSortOrder(kSystemDialogSortOrder);
    root->Layout() = RectTransform::Fill();
    // The scrim takes every press: nothing beneath can be reached while the store's dialog is up.
    AddImage(root, kScrim, 0.0f, true);
    auto* pop = root->AddComponent<Animation>();
    pop->AddClip(PopClip());
    pop->playAutomatically = true;

    SceneObject* card =
        MakeChild(engine, root, "Card", RectTransform::Box({0.5f, 0.5f}, {kCardWidth, kCardHeight}));
    AddImage(card, kCard, 28.0f, true);

    SceneObject* icon =
        MakeChild(engine, card, "Icon", RectTransform::Box({0.5f, 0.0f}, {104, 104}, {0, 86}));
    AddImage(icon, kIconBack, 24.0f);
    AddImage(MakeChild(engine, icon, "Star", RectTransform::Fill(22)), kStarOn)->sprite = "rate";
    AddLabel(MakeChild(engine, card, "Title", Band(150, 206, kCardInset)), texts.title, 40.0f, true, kInk)
        ->wrap = false;
    Label* message = AddLabel(MakeChild(engine, card, "Message", Band(210, 294, kCardInset)), texts.message,
                              28.0f, false, kInkMuted);

    auto* view = root->AddComponent<ReviewDialogView>();
    view->onClosed = std::move(onClosed);
    view->message = Handle<Label>(message);
    view->thanks = texts.thanks;
    // The listeners keep this handle rather than the raw pointer, so a press or back key that
    // arrives after the view is gone does nothing.
    const Handle<ReviewDialogView> viewLink(view);

    SceneObject* row = MakeChild(engine, card, "Stars", Band(300, 300 + kStarSize, 0.0f));
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: i = 0 gives -200, i = 2 gives 0 and i = 4 gives 200.
        // Squares 88 wide at steps of 100 leave a gap of 12.
        const float x = (static_cast<float>(i) - 2.0f) * kStarStep;
        SceneObject* star = MakeChild(engine, row, "Star" + std::to_string(i + 1),
                                      RectTransform::Box({0.5f, 0.5f}, {kStarSize, kStarSize}, {x, 0.0f}));
        // The whole square takes the tap, not just the star's points.
        AddImage(star, Color{0, 0, 0, 0}, 0.0f, true);
        Image* shape = AddImage(MakeChild(engine, star, "Shape", RectTransform::Fill(4)), kStarOff);
        shape->sprite = "rate";
        shape->preserveAspect = true;
        // Choose recolours this inner shape; the parent's own image stays transparent.
        view->stars[static_cast<size_t>(i)] = Handle<Image>(shape);
        auto* starButton = star->AddComponent<Button>();
        view->controls.push_back(Handle<Button>(starButton));
        // The count is captured by value as i + 1, so the first star reports 1 and the last 5.
        starButton->AddListener([viewLink, count = i + 1] {
            if (ReviewDialogView* live = viewLink.Get()) {
                live->Choose(count);
            }
        });
    }

    SceneObject* later =
        MakeChild(engine, card, "NotNow", RectTransform::Box({0.5f, 1.0f}, {400, 88}, {0, -66}));
    AddImage(later, kQuietButton, 40.0f, true);
    AddLabel(MakeChild(engine, later, "Label", RectTransform::Fill(10)), texts.notNow, 30.0f, true, kInk)
        ->wrap = false;
    auto* laterButton = later->AddComponent<Button>();
    view->controls.push_back(Handle<Button>(laterButton));
    const auto notNow = [viewLink] {
        if (ReviewDialogView* live = viewLink.Get()) {
            live->Close();
        }
    };
    laterButton->AddListener(notNow);
    // The system's dialog goes away with the back key, as "Not now" would have it.
    engine.ClaimBackKey(*root, notNow);
    return root;
}

} // namespace pellmoor
