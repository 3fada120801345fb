// Sections: clips and icons; the managers; the category panel and its scroll hint; the two cards,
// their shares and the "or" badge; the embers; the loading screen and the pause controls;
// BuildGameplayScene, which puts them together in draw order; registration.
#include "game/scenes/GameplayScene.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "game/audio/AudioScenery.h"
#include "game/audio/CutoutSpotlight.h"
#include "game/audio/SoundController.h"
#include "game/content/Content.h"
#include "game/localisation/TranslationManagerForAddedUIs.h"
#include "game/play/AdminAccess.h"
#include "game/play/GameManager.h"
#include "game/play/IncrementalValues.h"
#include "game/play/PauseManager.h"
#include "game/play/QuestionCategory.h"
#include "game/scenes/AdScenery.h"
#include "game/scenes/ContributionsUi.h"
#include "game/scenes/EngagementScenery.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/SceneText.h"
#include "game/scenes/TransitionOverlay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace pellmoor {

namespace {

// Canvas heights of the question screen, from the top.
constexpr float kTopBarHeight = 104.0f;
// Everything down the question screen follows from this value and the two below it: the first card
// runs from 116 to 606, the second from 626 to 1116, and the seam between them lies at 616. Moving
// one of these shifts the badge, the shares, the pick marks and the approval buttons with it, but
// not kControlsY, which is set by hand.
constexpr float kFirstCardTop = 116.0f;
constexpr float kCardHeight = 490.0f;
constexpr float kCardGap = 20.0f;
constexpr float kFirstCardBottom = kFirstCardTop + kCardHeight;
constexpr float kSecondCardTop = kFirstCardBottom + kCardGap;
constexpr float kSecondCardBottom = kSecondCardTop + kCardHeight;
constexpr float kSeam = kFirstCardBottom + kCardGap * 0.5f;
// Each card keeps its percentage at its outer end, away from the badge on the seam, and its text
// in between.
constexpr float kShareHeight = 124.0f;
// With these insets the text starts 14 + 124 + 10 = 148 units in from a card's outer end.
constexpr float kShareInset = 14.0f;
constexpr float kTextClearOfShare = kShareInset + kShareHeight + 10.0f;
// The badge has a radius of 66 and its centre lies 10 units outside the card, so it reaches 56
// units into it; 72 leaves the text 16 units of air.
constexpr float kTextClearOfBadge = 72.0f;
constexpr float kChoiceTextInset = 36.0f;
constexpr float kChoiceFontSize = 42.0f;
constexpr float kChoiceMinFontSize = 30.0f;
// The centre line of the bottom row, 56 units under the second card. The skip and next buttons
// both sit on it, so the one drawn later covers the other.
constexpr float kControlsY = 1172.0f;

// Two columns share the canvas width: the outer margins and one gap come off, and the rest is
// halved. The same gap also separates the rows.
constexpr float kCategoryCardHeight = 260.0f;
constexpr float kCategoryGap = 24.0f;
constexpr float kCategoryCardWidth = (kCanvasWidth - 2.0f * style::kMargin - kCategoryGap) * 0.5f;

// Builds the sprite key from the category's name, so "STANDARD" gives "category_standard". Only
// letter case changes; a space or punctuation mark in a name would stay in the key, and the sprite
// has to be named to match.
std::string IconFor(const std::string& categoryName) {
    std::string icon = "category_";
    for (const char c : categoryName) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for bytes beyond ASCII.
        icon += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return icon;
}

// The winner's text steps back a little so its big share reads first.
constexpr float kWinnerTextScale = 0.86f;
// Shrinks the object that plays it, as the empty track path stands for the object itself. It ends
// at the same scale VeiledText applies to font sizes, which is what keeps winner and loser alike;
// change the constant, not one of the two places.
ClipPtr TextShrinkOutClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "TextShrinkOut";
    clip->Track("", AnimProperty::Scale, {{0.0, 1.0f}, {0.3, kWinnerTextScale, Ease::EaseOut}});
    return clip;
}

// One ember's endless climb. The offset ends at minus `rise` because y grows downwards on the
// canvas, so a rise of 320 moves the ember 320 units up.
ClipPtr EmberClip(double seconds, float rise) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Drift";
    clip->loop = true;
    clip->Track("", AnimProperty::OffsetY, {{0.0, 0.0f}, {seconds, -rise}});
    // Alpha is zero at both ends, which hides the jump back to the start when the clip loops. For
    // a 4.2 second ember the peak comes at 0.84 s and the slow fade lasts until 2.94 s.
    clip->Track("", AnimProperty::Alpha,
                {{0.0, 0.0f}, {seconds * 0.2, 0.9f}, {seconds * 0.7, 0.55f}, {seconds, 0.0f}});
    return clip;
}

// 0 and 360 degrees are the same pose and the speed between them is even, so the loop shows no
// seam.
ClipPtr SpinClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Spin";
    clip->loop = true;
    clip->Track("", AnimProperty::Rotation, {{0.0, 0.0f}, {1.0, 360.0f}});
    return clip;
}

// Creates the objects without a place on the canvas. The returned PauseManager still lacks its
// PauseUI; BuildGameplayScene fills that in once the panel exists.
PauseManager* BuildManagers(Engine& engine) {
    // Copies of the menu's: they remove themselves, and only matter when play is the first scene.
    BuildAudioControllers(engine);

    auto* pause = engine.CreateObject("PauseManager")->AddComponent<PauseManager>();
    BuildAdPacing(engine);
    return pause;
}

// Gives each category a child object holding its questions, and pairs the handle with the
// category's name. The same name is what the category's card later passes to CategorySelect, so
// both must come from the same content entry. Without content the list is empty, though the holder
// object still exists.
std::vector<Categories> BuildQuestionCategories(Engine& engine, const GameContent* content) {
    std::vector<Categories> list;
    SceneObject* holder = engine.CreateObject("QuestionCategories");
    if (content == nullptr) {
        return list;
    }
    for (const CategoryContent& category : content->categories) {
        auto* questions = holder->CreateChild(category.name)->AddComponent<QuestionCategory>();
        questions->LoadFrom(category);
        list.push_back({category.name, Handle<QuestionCategory>(questions)});
    }
    return list;
}

// While the veil over a losing card shows, its text steps down as far as the winner's does, so the
// losing side never reads larger than the winning one.
class VeiledText : public Component {
public:
    // The label of the card under the veil. While the handle is empty, both callbacks leave the
    // font sizes alone.
    Handle<Label> Text;

    // Runs when the veil is shown. It saves the sizes before scaling them, and m_Stepped stops a
    // second call from shrinking text that has already been shrunk. A 42 unit font becomes 36.12
    // and its 30 unit minimum 25.8.
    void OnEnable() override {
        if (Label* label = Text.Get(); label != nullptr && !m_Stepped) {
            m_FontSize = label->fontSize;
            m_MinFontSize = label->minFontSize;
            label->fontSize *= kWinnerTextScale;
            label->minFontSize *= kWinnerTextScale;
            // The step is now part of the sizes themselves, so the value set in BuildChoiceCard is
            // withdrawn until OnDisable puts it back.
            label->steppedScale = 0.0f;
            m_Stepped = true;
        }
    }
    // Puts back the saved sizes instead of dividing by the scale, so repeated rounds cannot make
    // the text drift through rounding.
    void OnDisable() override {
        if (Label* label = Text.Get(); label != nullptr && m_Stepped) {
            label->fontSize = m_FontSize;
            label->minFontSize = m_MinFontSize;
            label->steppedScale = kWinnerTextScale;
        }
        // Cleared even when the label is gone, so the next OnEnable starts afresh.
        m_Stepped = false;
    }

private:
    // The saved sizes mean something only while m_Stepped is true.
    float m_FontSize = 0.0f;
    float m_MinFontSize = 0.0f;
    bool m_Stepped = false;
};

// The card, with the veil the game lays over it when it loses: under the text, so the text keeps
// its contrast while the card's colour steps back.
SceneObject* BuildChoiceCard(Engine& engine, SceneObject* canvas, const char* name, const char* veilName,
                             float top, Color color, bool shareOnTop, SceneObject*& veilOut) {
    // Creation order matters inside the card: the veil comes before the text and is therefore
    // drawn beneath it.
    SceneObject* card = MakeButton(engine, canvas, name, Band(top, top + kCardHeight, style::kMargin), color);
    card->GetComponent<Button>()->interactable = false; // opened by the game once a question settles
    SceneObject* veil =
        MakeImage(engine, card, veilName, RectTransform::Fill(), style::kLoserShade, style::kCorner);
    // The two margins swap places between the cards, because the share sits at the top of the
    // first card and at the bottom of the second. Either way 490 - 148 - 72 = 270 units of height
    // remain for the text, the figure ChoiceCardTextBox reports.
    const float textTop = shareOnTop ? kTextClearOfShare : kTextClearOfBadge;
    const float textBottom = shareOnTop ? kTextClearOfBadge : kTextClearOfShare;
    Label* text = MakeLabel(engine, card, "Text",
                            {{0, 0}, {1, 1}, {kChoiceTextInset, textTop}, {-kChoiceTextInset, -textBottom}},
                            "", {.size = kChoiceFontSize, .bold = true});
    text->minFontSize = kChoiceMinFontSize;
    text->steppedScale = kWinnerTextScale; // what the veil steps it to when the card loses
    // The pop-in and the shrink share one Animation on the label, and neither starts by itself:
    // whoever runs the round plays them by clip name.
    Animation* motion = AddPopIn(&text->Object(), PopInStart::WhenPlayed);
    motion->AddClip(TextShrinkOutClip());
    // The component sits on the veil, not on the text, so that showing and hiding the veil is what
    // triggers the step and its undoing.
    veil->AddComponent<VeiledText>()->Text = Handle<Label>(text);
    veilOut = veil;
    return card;
}

// Marks the card the player picked while the result shows, whichever side won; a veil over the
// player's own card stays light, so theirs never reads as the card that is switched off.
class PickMarks : public Component {
public:
    // Read afresh on each pass for the current pick; an empty handle counts as no pick.
    Handle<GameManager> Game;
    Handle<SceneObject> First;
    Handle<SceneObject> Second;
    // The veils are only recoloured here. Showing and hiding them is left to the game, which holds
    // the same two objects as FirstChoicePanel and SecondChoicePanel.
    Handle<Image> FirstVeil;
    Handle<Image> SecondVeil;

    // Placing the marks on enable gets the first frame of the result right; the update then
    // follows a pick that changes while the result is up.
    void OnEnable() override { Place(); }
    void OnUpdate() override { Place(); }
    // Clears both marks and gives both veils their normal shade, so the last round's pick cannot
    // show at the start of the next result.
    void OnDisable() override {
        Mark(First, FirstVeil, false);
        Mark(Second, SecondVeil, false);
    }

private:
    // Turns the game's optional colour into two yes-or-no marks: "red" stands for the first card
    // and "blue" for the second. No game, no pick or any other string leaves both cards unmarked.
    void Place() {
        const GameManager* game = Game.Get();
        const std::string picked = game != nullptr ? game->_ChoiceColor().value_or("") : "";
        Mark(First, FirstVeil, picked == "red");
        Mark(Second, SecondVeil, picked == "blue");
    }
    // Runs every frame, so the object is switched only when its state differs. The veil's colour
    // is written each time, whether or not the veil is showing; it makes a difference only on a
    // card that lost.
    static void Mark(const Handle<SceneObject>& mark, const Handle<Image>& veil, bool picked) {
        if (SceneObject* object = mark.Get(); object != nullptr && object->ActiveSelf() != picked) {
            object->SetActive(picked);
        }
        if (Image* image = veil.Get()) {
            image->color = picked ? style::kPickedLoserShade : style::kLoserShade;
        }
    }
};

// A white pill with a check and "You", in the card's outer corner, clear of the share.
SceneObject* BuildPickMark(Engine& engine, SceneObject* holder, const char* name, float top,
                           const GameContent* content) {
    // 16 units inside the card's left edge. The pill lies on the shares' holder instead of the
    // card, so its position is given in canvas units.
    constexpr float kLeft = style::kMargin + 16.0f;
    SceneObject* mark =
        MakeImage(engine, holder, name, {{0, 0}, {0, 0}, {kLeft, top}, {kLeft + 140.0f, top + 56.0f}},
                  style::kText, 28.0f);
    // The icon is centred 30 units from the pill's left end and is 30 wide, so it ends at 45, just
    // short of the label, which starts at 52.
    MakeSprite(engine, mark, "Check", RectTransform::Box({0.0f, 0.5f}, {30, 30}, {30, 0}), "approve")
        ->GetComponent<Image>()
        ->color = style::kTextDark;
    Label* label =
        TranslatedLabel(engine, mark, "Label", {{0, 0}, {1, 1}, {52, 6}, {-12, -6}}, content, "YourPick",
                        "You", {.size = 26.0f, .bold = true, .color = style::kTextDark});
    // The pill is one line high, so a long translation has to stay on that line instead of
    // wrapping.
    label->wrap = false;
    label->align = TextAlign::Left;
    // Hidden until PickMarks finds that this card was the one picked.
    mark->SetActive(false);
    return mark;
}

// Creates an empty label for a card's percentage and a counter that writes into it. The caller
// gets the counter, not the label, since the game sets the share through it.
IncrementalValues* BuildShareLabel(Engine& engine, SceneObject* holder, const char* name, float top) {
    Label* label = MakeLabel(engine, holder, name, Band(top, top + kShareHeight, style::kMargin), "",
                             {.size = 96.0f, .bold = true});
    label->minFontSize = 0.0f;
    // The counter lives on the label's own object, so it comes and goes with the result display.
    auto* counter = label->Object().AddComponent<IncrementalValues>();
    counter->ValueTxt = Handle<Label>(label);
    return counter;
}

void BuildOrBadge(Engine& engine, SceneObject* canvas, const GameContent* content) {
    SceneObject* ring = MakeImage(engine, canvas, "OrBadge",
                                  RectTransform::Box({0.5f, 0.0f}, {132, 132}, {0, kSeam}), style::kText, 66);
    // The disc is 116 across inside a ring of 132, which leaves an 8 unit rim. Each radius is half
    // its own size, so both shapes are circles; resize them in pairs.
    SceneObject* inner =
        MakeImage(engine, ring, "Disc", RectTransform::Box({0.5f, 0.5f}, {116, 116}), style::kBackground, 58);
    Label* label = MakeLabel(engine, inner, "Label", RectTransform::Fill(10),
                             TranslatedText(content, "OR", "OR"), {.size = 34.0f, .bold = true});
    // "ODER" must shrink, not break across the disc.
    label->wrap = false;
    // The text may shrink from 34 down to 18 to fit the 96 units left inside the disc.
    label->minFontSize = 18.0f;
    AddTranslations(label, content, "OR");
}

// Scatters the embers at fixed places, each with its own size, period and climb. The first one,
// for instance, starts at (70, 1180) and drifts up to 860 in 4.2 seconds.
void BuildEmbers(Engine& engine, SceneObject* parent) {
    struct Ember {
        float x, y, size, seconds, rise;
        std::uint32_t color;
    };
    // Laid out by hand so the panel looks the same on every launch.
    static constexpr std::array<Ember, 14> kEmbers{{{70, 1180, 10, 4.2f, 320, 0xF5A524},
                                                    {150, 1010, 7, 5.1f, 260, 0xFF8B3D},
                                                    {230, 1230, 12, 3.8f, 380, 0xFFC53D},
                                                    {300, 940, 6, 4.6f, 240, 0xF5A524},
                                                    {380, 1150, 9, 5.5f, 340, 0xFF8B3D},
                                                    {450, 1060, 14, 4.0f, 300, 0xFFC53D},
                                                    {520, 1220, 8, 4.8f, 360, 0xF5A524},
                                                    {600, 980, 11, 3.6f, 280, 0xFF8B3D},
                                                    {660, 1190, 7, 5.3f, 330, 0xFFC53D},
                                                    {110, 820, 6, 4.4f, 220, 0xFF8B3D},
                                                    {260, 700, 8, 5.8f, 260, 0xF5A524},
                                                    {420, 780, 6, 4.1f, 200, 0xFFC53D},
                                                    {560, 660, 9, 5.0f, 240, 0xFF8B3D},
                                                    {640, 840, 6, 4.7f, 210, 0xF5A524}}};
    // Each ember gets a clip of its own. They all start together, but as no two periods are equal,
    // they soon fall out of step and the loops don't pulse as one.
    for (size_t i = 0; i < kEmbers.size(); ++i) {
        const Ember& e = kEmbers[i];
        SceneObject* ember = MakeImage(engine, parent, "Ember" + std::to_string(i + 1),
                                       RectTransform::Box({0, 0}, {e.size, e.size}, {e.x, e.y}),
                                       Color::Hex(e.color, 220), e.size * 0.5f);
        auto* drift = ember->AddComponent<Animation>();
        drift->AddClip(EmberClip(e.seconds, e.rise));
        drift->playAutomatically = true;
    }
}

// Says the list goes on: a fade over its lower edge while more lies below, and a thin bar at the
// right whose thumb shows where in the list the view is.
class ScrollHint : public Component {
public:
    // BuildScrollHint fills in all the handles and Track. Without a view the hint stays as it was
    // last drawn.
    Handle<ScrollView> View;
    Handle<SceneObject> Fade;
    Handle<SceneObject> Thumb;
    float Track = 0.0f; // how far the thumb travels, canvas units

    // Works from the view's normalised position, where 1 is the top of the list and 0 its end.
    void OnUpdate() override {
        const ScrollView* view = View.Get();
        if (view == nullptr) {
            return;
        }
        // The clamp keeps the thumb within its bar even if the list is dragged past either end.
        const float position = std::clamp(view->verticalNormalizedPosition, 0.0f, 1.0f);
        // Within a hundredth of the end the list counts as finished, so a list that comes to rest
        // slightly short of zero still loses its fade. The comparison with ActiveSelf avoids
        // switching the object every frame.
        if (SceneObject* fade = Fade.Get(); fade != nullptr && fade->ActiveSelf() != (position > 0.01f)) {
            fade->SetActive(position > 0.01f);
        }
        if (SceneObject* thumb = Thumb.Get()) {
            RectTransform& rect = thumb->Layout();
            // The height has to be read before the upper edge moves; taken afterwards it would be
            // wrong and the thumb would change size as it travels. At position 0.25 the thumb
            // stands three quarters of the way down its track.
            const float height = rect.offsetMax.y - rect.offsetMin.y;
            rect.offsetMin.y = (1.0f - position) * Track;
            rect.offsetMax.y = rect.offsetMin.y + height;
        }
    }
};

// Adds the hint above the list, but only when the list is taller than its window. kTop and kBottom
// must equal the insets of CategoryScroll in BuildCategoryPanel, or the fade and the bar would no
// longer line up with the list.
void BuildScrollHint(Engine& engine, SceneObject* panel, ScrollView* scroll, float contentHeight) {
    constexpr float kTop = 320.0f;
    constexpr float kBottom = 40.0f;
    const float viewport = kCanvasHeight - kTop - kBottom;
    if (contentHeight <= viewport) {
        return; // it all shows
    }
    SceneObject* hint = engine.CreateObject("ScrollHint", panel);
    hint->Layout() = {{0, 0}, {1, 1}, {0, kTop}, {0, -kBottom}};
    // A stepped fade into the background, darker towards the edge.
    SceneObject* fade = engine.CreateObject("Fade", hint);
    // 96 units high, which is exactly the 16 steps of 6 units laid into it below; the three
    // figures belong together.
    fade->Layout() = {{0, 1}, {1, 1}, {0, -96}, {0, 0}};
    constexpr int kSteps = 16;
    constexpr float kStep = 6.0f;
    // Step 0 is the topmost strip, at -96 with alpha 16; step 15 ends on the lower edge with alpha
    // 226. Alpha is stored in eight bits, so at this slope more than 18 steps would wrap round to
    // a faint strip.
    for (int i = 0; i < kSteps; ++i) {
        const float top = -kStep * static_cast<float>(kSteps - i);
        MakeImage(engine, fade, "Step" + std::to_string(i + 1), {{0, 1}, {1, 1}, {0, top}, {0, top + kStep}},
                  Color{style::kBackground.r, style::kBackground.g, style::kBackground.b,
                        static_cast<std::uint8_t>(16 + 14 * i)});
    }
    SceneObject* bar =
        MakeImage(engine, hint, "Bar", {{1, 0}, {1, 1}, {-16, 8}, {-10, -8}}, Color{255, 255, 255, 40}, 3.0f);
    // The thumb takes the same share of the bar as the window takes of the list, but never less
    // than 48 units. With a window of 900 and a list of 1800 it is 884 * 900 / 1800 = 442 high.
    // The early return above also rules out a division by zero.
    const float thumbHeight = std::max(48.0f, (viewport - 16.0f) * viewport / contentHeight);
    SceneObject* thumb =
        MakeImage(engine, bar, "Thumb", {{0, 0}, {1, 0}, {0, 0}, {0, thumbHeight}}, style::kTextMuted, 3.0f);
    // The component sits on the hint itself and not on the fade, because it has to keep running
    // while the fade is switched off.
    auto* component = hint->AddComponent<ScrollHint>();
    component->View = Handle<ScrollView>(scroll);
    component->Fade = Handle<SceneObject>(fade);
    component->Thumb = Handle<SceneObject>(thumb);
    // What is left of the bar once the thumb is in it, so that at position 0 the thumb ends flush
    // with the bar. The 16 is the bar's inset of 8 at either end. In the example above this gives
    // 442.
    component->Track = viewport - 16.0f - thumbHeight;
}

// Fills a full-screen panel with the title and a scrolling grid of two columns, one card per
// category. It takes the game by handle because the cards only need it when pressed. The panel and
// the embers go back through the out parameters, as the game controls both. Without content the
// panel has its headings but no cards.
void BuildCategoryPanel(Engine& engine, SceneObject* canvas, const GameContent* content,
                        const Handle<GameManager>& game, SceneObject*& panelOut, SceneObject*& embersOut) {
    SceneObject* panel = MakeBlocker(engine, canvas, "Categories", style::kBackground);
    MakeSprite(engine, panel, "Backdrop", RectTransform::Fill(), "backdrop", false);
    // Created before the headings and the list, so the embers drift behind them.
    SceneObject* embers = engine.CreateObject("EmberEffect", panel);
    BuildEmbers(engine, embers);

    // The size at which the title fits in all six languages ("Escolha uma categoria" the longest).
    TranslatedLabel(engine, panel, "Title", Band(140, 226, style::kMargin), content, "PickCategory",
                    "Pick a category", {.size = 50.0f, .bold = true});
    TranslatedLabel(engine, panel, "Subtitle", Band(228, 276, style::kMargin), content, "TapToStart",
                    "Tap one to start", {.size = 28.0f, .color = style::kTextMuted});

    // The whole list area takes presses and the wheel, the gaps between the cards too; it draws
    // nothing itself.
    SceneObject* viewport = MakeImage(engine, panel, "CategoryScroll", {{0, 0}, {1, 1}, {0, 320}, {0, -40}},
                                      Color{0, 0, 0, 0}, 0, true);
    // The window has a fixed size and the grid inside it is what moves; cards therefore have to be
    // children of the grid, not of the window.
    auto* scroll = viewport->AddComponent<ScrollView>();
    SceneObject* grid = engine.CreateObject("CategoryGrid", viewport);
    scroll->content = Handle<SceneObject>(grid);

    const size_t count = content != nullptr ? content->categories.size() : 0;
    // Rounds up, so an odd last card gets a row to itself: 13 categories make 7 rows, and a grid
    // of 7 * 284 = 1988 units. That height includes the gap under the last row, and
    // BuildScrollHint below must be given the same figure.
    const size_t rows = (count + 1) / 2;
    grid->Layout() = Band(0, rows * (kCategoryCardHeight + kCategoryGap));
    for (size_t i = 0; i < count; ++i) {
        const CategoryContent& category = content->categories[i];
        // Cards run left to right, then down: index 5 lands in the right column of the third row,
        // at y = 568. Its pop-in starts after 0.3 + 5 * 0.06 = 0.6 seconds.
        const float x = style::kMargin + static_cast<float>(i % 2) * (kCategoryCardWidth + kCategoryGap);
        const float y = static_cast<float>(i / 2) * (kCategoryCardHeight + kCategoryGap);
        SceneObject* card =
            MakeButton(engine, grid, "Category_" + category.name,
                       {{0, 0}, {0, 0}, {x, y}, {x + kCategoryCardWidth, y + kCategoryCardHeight}},
                       style::CategoryColor(i), 28.0f);
        // After the opening wipe, one card after another.
        AddPopIn(card, PopInStart::WhenShown, 0.3 + 0.06 * static_cast<double>(i));
        MakeSprite(engine, card, "Icon", RectTransform::Box({0.5f, 0.0f}, {120, 120}, {0, 88}),
                   IconFor(category.name));
        // Every card's title at one size: a long one takes a second line instead of shrinking alone.
        Label* title = MakeLabel(engine, card, "Title", {{0, 1}, {1, 1}, {12, -110}, {-12, -14}},
                                 InCurrentLanguage(category.titles), {.size = 32.0f, .bold = true});
        // With the minimum equal to the size itself, the label has no room to shrink and must
        // wrap.
        title->minFontSize = title->fontSize;
        AddTranslations(title, category.titles);
        auto* button = card->GetComponent<Button>();
        // The standard category has an entry point of its own on GameManager; every other card
        // passes its name. The comparison is exact, so a renamed or differently cased entry would
        // take the general path.
        if (category.name == "STANDARD") {
            // The handle is copied into the listener and resolved at the moment of the press, so a
            // press after the manager has gone does nothing. The other listeners in this scene
            // follow the same pattern.
            button->AddListener([game] {
                if (GameManager* manager = game.Get()) {
                    manager->StandardCategorySelect();
                }
            });
        } else {
            // The name is copied because `category` is a reference that ends with this turn of the
            // loop, while the listener lives as long as the button.
            button->AddListener([game, name = category.name] {
                if (GameManager* manager = game.Get()) {
                    manager->CategorySelect(name);
                }
            });
        }
    }
    BuildScrollHint(engine, panel, scroll, rows * (kCategoryCardHeight + kCategoryGap));
    panelOut = panel;
    embersOut = embers;
}

// Covers the screen with a dim that takes presses while something loads. The message label starts
// empty and is handed out so that the game can write to it. The screen is not hidden here; the
// game receives it as LoadingScreen.
SceneObject* BuildLoadingScreen(Engine& engine, SceneObject* canvas, Label*& textOut) {
    SceneObject* screen = MakeBlocker(engine, canvas, "LoadingScreen", style::kWaitDim);
    SceneObject* card =
        MakeImage(engine, screen, "Card", RectTransform::Box({0.5f, 0.5f}, style::kWaitCardSize, {0, 20}),
                  style::kSurface, style::kCorner);
    // The spinner ends 4 units above the card's middle and the text begins 16 below it, so the two
    // never overlap.
    SceneObject* spinner =
        MakeSprite(engine, card, "Spinner", RectTransform::Box({0.5f, 0.5f}, {72, 72}, {0, -40}), "spinner");
    auto* spin = spinner->AddComponent<Animation>();
    spin->AddClip(SpinClip());
    spin->playAutomatically = true;
    textOut = MakeLabel(engine, card, "LoadingTxt", {{0, 0.5f}, {1, 0.5f}, {24, 16}, {-24, 90}}, "",
                        {.size = 34.0f, .bold = true});
    return screen;
}

// Shorthand for adding a press listener. The object must carry a Button, as those from MakeButton
// do: the component is used without a null check.
template <class Action>
void Bind(SceneObject* object, Action action) {
    object->GetComponent<Button>()->AddListener(std::move(action));
}

// Above the category panel and the question screen alike, so play can always be paused and left.
SceneObject* BuildPauseButton(Engine& engine, SceneObject* canvas, const Handle<PauseManager>& pause) {
    SceneObject* button =
        MakeButton(engine, canvas, "PauseButton",
                   RectTransform::Box({0.0f, 0.0f}, {style::kTouchTarget, style::kTouchTarget},
                                      {56, kTopBarHeight * 0.5f}),
                   style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    MakeSprite(engine, button, "Icon", RectTransform::Fill(22), "pause");
    // This on-screen button goes through BackButtonIOS, so opening the pause panel is entirely up
    // to PauseManager.
    Bind(button, [pause] {
        if (PauseManager* manager = pause.Get()) {
            manager->BackButtonIOS();
        }
    });
    return button;
}

// One row of the pause card; `y` is the button's centre, measured from the top of the card. At 92
// units high and 112 apart, rows keep a gap of 20, and the last one ends at 582 on a card of 620.
// A further row needs a taller card.
SceneObject* PauseMenuButton(Engine& engine, SceneObject* card, std::string name, float y, Color color,
                             Color textColor, const GameContent* content, std::string_view key,
                             std::string_view fallback) {
    SceneObject* button = MakeButton(engine, card, std::move(name),
                                     RectTransform::Box({0.5f, 0.0f}, {440, 92}, {0, y}), color, 46);
    TranslatedLabel(engine, button, "Label", RectTransform::Fill(12), content, key, fallback,
                    {.size = 34.0f, .bold = true, .color = textColor});
    return button;
}

// A centred card over the dimmed screen; the dim keeps taps off the game underneath.
SceneObject* BuildPausePanel(Engine& engine, SceneObject* canvas, const GameContent* content,
                             const Handle<PauseManager>& pause) {
    SceneObject* panel = MakeBlocker(engine, canvas, "PauseUI", style::kDim);
    // The final `true` makes the card itself take presses, so the space between its buttons does
    // not let them through.
    SceneObject* card = MakeImage(engine, panel, "Card", RectTransform::Box({0.5f, 0.5f}, {560, 620}),
                                  style::kSurface, style::kCorner, true);
    AddPopIn(card, PopInStart::WhenShown);
    TranslatedLabel(engine, card, "Title", Band(40, 120, 40), content, "Paused", "Paused",
                    {.size = 52.0f, .bold = true});

    SceneObject* resume = PauseMenuButton(engine, card, "ResumeButton", 200, style::kText, style::kTextDark,
                                          content, "Resume", "Resume");
    SceneObject* menu = PauseMenuButton(engine, card, "MainMenuButton", 312, style::kSurfaceRaised,
                                        style::kText, content, "MainMenu", "Main menu");
    SceneObject* rate = PauseMenuButton(engine, card, "PauseRateButton", 424, style::kSurfaceRaised,
                                        style::kText, content, "RateGame", "Rate the game");
    SceneObject* exit = PauseMenuButton(engine, card, "ExitButton", 536, style::kFirstSide, style::kText,
                                        content, "Exit", "Exit");
    Bind(resume, [pause] {
        if (PauseManager* manager = pause.Get()) {
            manager->ResumeGame();
        }
    });
    Bind(menu, [pause] {
        if (PauseManager* manager = pause.Get()) {
            manager->BackToMainMenu();
        }
    });
    Bind(rate, [pause] {
        if (PauseManager* manager = pause.Get()) {
            manager->OpenRatingSystem();
        }
    });
    Bind(exit, [pause] {
        if (PauseManager* manager = pause.Get()) {
            manager->ExitGame();
        }
    });
    // Built hidden. The pop-in above is tied to being shown, so it plays when the panel is
    // switched on, not while the scene is built.
    panel->SetActive(false);
    return panel;
}

} // namespace

// Reports the space and font sizes a choice's text gets, for code that must judge the fit without
// a card at hand. It is worked out from the same constants as BuildChoiceCard, and the label's
// insets there must stay in step with it.
ChoiceTextBox ChoiceCardTextBox() {
    return {kCanvasWidth - 2.0f * style::kMargin - 2.0f * kChoiceTextInset,
            kCardHeight - kTextClearOfShare - kTextClearOfBadge, kChoiceFontSize, kChoiceMinFontSize, true};
}

// Works in three stages: managers first, since the buttons need handles to them; then the canvas,
// where later children are drawn over earlier ones; and last the wiring of the finished objects
// into the managers' fields. Moving a block in the middle stage changes what covers what.
void BuildGameplayScene(Engine& engine) {
    const GameContent* content = engine.Service<const GameContent>();

    PauseManager* pause = BuildManagers(engine);
    const Handle<PauseManager> pauseLink(pause);
    // Made before the GameManager exists and kept in a local until the wiring stage, where it is
    // moved in.
    std::vector<Categories> categoryList = BuildQuestionCategories(engine, content);

    auto* game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    const Handle<GameManager> gameLink(game);
    auto* admin = engine.CreateObject("AdminAccess")->AddComponent<AdminAccess>();
    const Handle<AdminAccess> adminLink(admin);

    SceneObject* canvas = MakeImage(engine, nullptr, "Canvas", RectTransform::Fill(), style::kBackground);
    MakeSprite(engine, canvas, "Backdrop", RectTransform::Fill(), "backdrop", false);

    SceneObject* topBar = MakeImage(engine, canvas, "TopBar", Band(0, kTopBarHeight), style::kBar);
    // Clear of the pause and admin buttons on the left and the comments and suggestion buttons on the right.
    // One line between the buttons: a long translation shrinks rather than breaking in two.
    TranslatedLabel(engine, topBar, "Prompt", {{0, 0}, {1, 1}, {206, 16}, {-206, -16}}, content,
                    "WouldYouRather", "Would you rather?",
                    {.size = 30.0f, .bold = true, .color = style::kTextMuted})
        ->wrap = false;
    SceneObject* adminButton =
        MakeButton(engine, topBar, "AdminButton",
                   RectTransform::Box({0.0f, 0.5f}, {style::kTouchTarget, style::kTouchTarget}, {156, 0}),
                   style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    MakeSprite(engine, adminButton, "Icon", RectTransform::Fill(20), "admin");

    // Out parameters for the veils, needed twice further down: by PickMarks for their colour and
    // by the game for showing them.
    SceneObject* firstPanel = nullptr;
    SceneObject* secondPanel = nullptr;
    SceneObject* choice1 = BuildChoiceCard(engine, canvas, "Choice1", "FirstChoicePanel", kFirstCardTop,
                                           style::kFirstSide, true, firstPanel);
    SceneObject* choice2 = BuildChoiceCard(engine, canvas, "Choice2", "SecondChoicePanel", kSecondCardTop,
                                           style::kSecondSide, false, secondPanel);
    BuildOrBadge(engine, canvas, content);

    // Shares its place with the next button. That one is wider and is created later, so it covers
    // this one while the result shows.
    SceneObject* skipButton =
        MakeButton(engine, canvas, "SkipBtn",
                   RectTransform::Box({0.5f, 0.0f}, {260, style::kTouchTarget}, {0, kControlsY}),
                   style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    // Closed at first, like the two cards; the game gets the button as SkipBtn.
    skipButton->GetComponent<Button>()->interactable = false;
    TranslatedLabel(engine, skipButton, "Label", RectTransform::Fill(12), content, "Skip", "Skip",
                    {.size = 30.0f, .bold = true, .color = style::kTextMuted});
    AddPopIn(skipButton, PopInStart::WhenPlayed);

    // One parent for everything that belongs to a result, so that the game shows or hides it all
    // through a single object. Created after the cards and the badge, it draws over both, veils
    // included.
    SceneObject* shares = engine.CreateObject("ChoiceVoteTexts", canvas);
    IncrementalValues* share1 =
        BuildShareLabel(engine, shares, "Choice1VotesTxt", kFirstCardTop + kShareInset);
    // Mirrors the first share: that one fills 130 to 254, this one 978 to 1102, each 14 units from
    // its card's outer edge.
    IncrementalValues* share2 =
        BuildShareLabel(engine, shares, "Choice2VotesTxt", kSecondCardBottom - kShareInset - kShareHeight);
    // Part of the result display: it comes and goes with the shares.
    SceneObject* next =
        MakeButton(engine, shares, "NextButton",
                   RectTransform::Box({0.5f, 0.0f}, {440, style::kTouchTarget}, {0, kControlsY}),
                   style::kText, style::kTouchTarget * 0.5f);
    TranslatedLabel(engine, next, "Label", RectTransform::Fill(12), content, "Next", "Next",
                    {.size = 34.0f, .bold = true, .color = style::kTextDark});
    AddPopIn(next, PopInStart::WhenShown);
    AddEntrySound(shares, "ChoiceReveal", 0.0, "reveal");
    // Placed on the shares' holder so that its enable and disable callbacks coincide with the
    // result appearing and going away.
    auto* marks = shares->AddComponent<PickMarks>();
    marks->Game = gameLink;
    marks->First =
        Handle<SceneObject>(BuildPickMark(engine, shares, "Choice1Pick", kFirstCardTop + 20.0f, content));
    // The 56 is the pill's height from BuildPickMark, so this mark ends 20 units above the card's
    // lower edge, just as the first begins 20 below the upper one.
    marks->Second = Handle<SceneObject>(
        BuildPickMark(engine, shares, "Choice2Pick", kSecondCardBottom - 20.0f - 56.0f, content));
    marks->FirstVeil = Handle<Image>(firstPanel->GetComponent<Image>());
    marks->SecondVeil = Handle<Image>(secondPanel->GetComponent<Image>());

    // The two approval buttons lie on the seam at either side of the badge, under a holder that
    // AdminAccess receives so it can treat them as one.
    SceneObject* approval = engine.CreateObject("ApprovalBtns", canvas);
    SceneObject* approve =
        MakeButton(engine, approval, "Approve", RectTransform::Box({0.0f, 0.0f}, {104, 104}, {96, kSeam}),
                   style::kApprove, 52);
    MakeSprite(engine, approve, "Icon", RectTransform::Fill(24), "approve");
    SceneObject* disapprove =
        MakeButton(engine, approval, "Disapprove", RectTransform::Box({1.0f, 0.0f}, {104, 104}, {-96, kSeam}),
                   style::kSurfaceRaised, 52);
    MakeSprite(engine, disapprove, "Icon", RectTransform::Fill(26), "disapprove");

    SceneObject* categories = nullptr;
    SceneObject* embers = nullptr;
    // Built after the question screen and opaque in colour, so it hides the cards until a category
    // is chosen.
    BuildCategoryPanel(engine, canvas, content, gameLink, categories, embers);
    AddEntrySound(categories, "CategoryEntrance", 0.3, "pop");
    // The first time the panel shows in a launch, the screen dims around the first card.
    BuildCategorySpotlight(engine, categories);

    // Has to follow the category panel, which would otherwise cover it and swallow its presses.
    // The loading screen comes later still and does cover it.
    BuildPauseButton(engine, canvas, pauseLink);

    Label* loadingText = nullptr;
    SceneObject* loading = BuildLoadingScreen(engine, canvas, loadingText);
    BuildContributionsUi(engine, canvas, topBar, content);
    // The last child of the canvas, so the pause panel lies over the forms and the loading screen
    // too.
    pause->PauseUI = Handle<SceneObject>(BuildPausePanel(engine, canvas, content, pauseLink));

    // From here on the managers learn about the objects they control. Each field has to be set
    // before the function returns, as nothing later in this scene's set-up fills a gap.
    game->categoryList = std::move(categoryList);
    game->Choice1 = Handle<SceneObject>(choice1);
    game->Choice2 = Handle<SceneObject>(choice2);
    game->Choice1VotesTxt = Handle<IncrementalValues>(share1);
    game->Choice2VotesTxt = Handle<IncrementalValues>(share2);
    game->ChoiceVoteTexts = Handle<SceneObject>(shares);
    game->SkipBtn = Handle<SceneObject>(skipButton);
    game->FirstChoicePanel = Handle<SceneObject>(firstPanel);
    game->SecondChoicePanel = Handle<SceneObject>(secondPanel);
    game->LoadingScreen = Handle<SceneObject>(loading);
    game->LoadingTxt = Handle<Label>(loadingText);
    // The field holds the panel; the type of the same name is the name-and-questions pair stored
    // in categoryList.
    game->Categories = Handle<SceneObject>(categories);
    game->EmberEffect = Handle<SceneObject>(embers);
    admin->ApprovalBtns = Handle<SceneObject>(approval);

    // Choices are counted from 1. Presses reach this listener only after the game has made the
    // card interactable.
    Bind(choice1, [gameLink] {
        if (GameManager* manager = gameLink.Get()) {
            manager->Choice(1);
        }
    });
    Bind(choice2, [gameLink] {
        if (GameManager* manager = gameLink.Get()) {
            manager->Choice(2);
        }
    });
    Bind(skipButton, [gameLink] {
        if (GameManager* manager = gameLink.Get()) {
            manager->SkipQuestion();
        }
    });
    // The next button asks for another question through InitiateLoadChoices, whereas the skip
    // button has a path of its own.
    Bind(next, [gameLink] {
        if (GameManager* manager = gameLink.Get()) {
            manager->InitiateLoadChoices();
        }
    });
    Bind(adminButton, [adminLink] {
        if (AdminAccess* access = adminLink.Get()) {
            access->ActivateAdminBtns();
        }
    });
    Bind(approve, [adminLink] {
        if (AdminAccess* access = adminLink.Get()) {
            access->ApproveChoices();
        }
    });
    Bind(disapprove, [adminLink] {
        if (AdminAccess* access = adminLink.Get()) {
            access->DisapproveChoice();
        }
    });

    // The rating panel and the transition overlay are built outside the canvas. The rating panel
    // draws above it through its sort order, not through being created late.
    BuildRate(engine);
    BuildTransitionOverlay(engine);
}

// Only hands the builder to the engine under the scene's index and name; nothing is created until
// the engine calls it.
void RegisterGameplayScene(Engine& engine) {
    engine.RegisterScene(kGameplaySceneIndex, kGameplaySceneName, BuildGameplayScene);
}

} // namespace pellmoor
