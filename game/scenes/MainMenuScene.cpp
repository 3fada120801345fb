/*
 * Assembles the main menu: managers first, then the canvas with its title, buttons and two hidden
 * panels, and last the listeners that make the buttons work. The loader, language changer and back
 * handler are created before the widgets whose presses reach them, and the panels are handed to
 * the last two once built. A press travels from a Button's listener, through a Handle tested for
 * null, to a single call on its target. Object names are part of the wiring, because the entrance
 * clip and the music switch find their parts by name.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ads/TestAdShow.h"
#include "game/audio/AnimationEventHandler.h"
#include "game/audio/AudioScenery.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundMusicButtonControll.h"
#include "game/config/FBRemoteConfigManager.h"
#include "game/content/Content.h"
#include "game/engagement/Share.h"
#include "game/localisation/LanguageChanger.h"
#include "game/localisation/LanguageManager.h"
#include "game/play/HalvernBackFunc.h"
#include "game/play/SceneLoader.h"
#include "game/play/StartupAdSequencer.h"
#include "game/scenes/AdScenery.h"
#include "game/scenes/EngagementScenery.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/SceneText.h"
#include "game/scenes/TransitionOverlay.h"

#include <array>
#include <memory>
#include <string>

namespace pellmoor {

namespace {

// Spread over the screen's height, Play clear of the centred cards of the quit and waiting panels.
constexpr float kTitleTop = 380.0f;
// The centre of the button, not its top: at 132 units high it spans 864 to 996, well below the
// tagline's band, which ends at 620.
constexpr float kPlayY = 930.0f;
constexpr float kIconRowY = 1160.0f;
constexpr float kIconSize = 112.0f;
// Measured centre to centre, which leaves 48 units between the 112-unit circles. Placed at -1.5,
// -0.5, 0.5 and 1.5 spacings, the four buttons sit at -240, -80, 80 and 240, symmetric about the
// middle.
constexpr float kIconSpacing = 160.0f;
// Apart from the neighbours' by a clear gap, whatever the language.
constexpr float kCaptionWidth = kIconSpacing - 8.0f;

// The panel's buttons in the order they are stacked; each passes its English name to the changer
// and is labelled in its own language.
struct LanguageChoice {
    // Passed to SetLanguage and also used as the end of the button's object name, as in
    // Language_Spanish, so it is an identifier rather than display text.
    const char* name;
    // The translation key of the button's label, with the label below as its fallback.
    const char* key;
    const char* label; // the name in its own language, as the translations have it
};
// The length of this array also sizes the panel's card: a seventh entry would make the card 104
// units taller without further changes to the layout.
constexpr std::array<LanguageChoice, 6> kLanguageChoices{{{"English", "LanguageEnglish", "English"},
                                                          {"Spanish", "LanguageSpanish", "Español"},
                                                          {"Portuguese", "LanguagePortuguese", "Português"},
                                                          {"German", "LanguageGerman", "Deutsch"},
                                                          {"French", "LanguageFrench", "Français"},
                                                          {"Italian", "LanguageItalian", "Italiano"}}};

// Attaches the press action to an object made by MakeButton; the Button is used without a null
// test, so an object lacking one must not be passed. The action outlives the builder's locals,
// which is why callers capture handles and strings by value and no references.
template <class Action>
void Bind(SceneObject* object, Action action) {
    object->GetComponent<Button>()->AddListener(std::move(action));
}

// Called ahead of the rest of the scene, so the LanguageManager is in place before the first
// translated label is built.
void BuildManagers(Engine& engine) {
    BuildAudioControllers(engine);

    BuildAdManagers(engine);
    BuildAdPacing(engine);
    engine.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    // Not surviving: every load of the menu fetches the remote parameters again.
    engine.CreateObject("RemoteConfig")->AddComponent<FBRemoteConfigManager>()->LogParameterStatus = true;
}

// The entrance: after the start-up wipe has covered the screen, each part of the menu pops in, top
// to bottom. It ends on the menu exactly as built, so the menu is the same whether or not it ran.
ClipPtr MainMenuEntranceClip(const std::vector<std::string>& parts) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "MainMenuEntrance";
    constexpr double kStart = 0.3; // the wipe starts to uncover about now
    constexpr double kStagger = 0.07;
    constexpr double kPop = 0.3;
    // Fires at the moment the first part starts to move. The menu object that plays this clip also
    // carries the AnimationEventHandler.
    clip->Event(kStart, "AnimationCaller", "shimmer");
    for (size_t i = 0; i < parts.size(); ++i) {
        // Starts are staggered and the pops overlap: the first part runs from 0.30 to 0.60 s, the
        // second from 0.37 to 0.67 s, and the ninth and last from 0.86 to 1.16 s.
        const double from = kStart + kStagger * static_cast<double>(i);
        const double to = from + kPop;
        // The two equal keys hold a part at its starting value until its turn. Without the second
        // one it would begin to grow at 0.0, and later parts would pop in more slowly than earlier
        // ones.
        clip->Track(parts[i], AnimProperty::Scale, {{0.0, 0.85f}, {from, 0.85f}, {to, 1.0f, Ease::EaseOut}});
        clip->Track(parts[i], AnimProperty::Alpha, {{0.0, 0.0f}, {from, 0.0f}, {to, 1.0f, Ease::EaseOut}});
        // A positive offset lies below the resting place, so the part rises 24 units while it
        // fades in.
        clip->Track(parts[i], AnimProperty::OffsetY,
                    {{0.0, 24.0f}, {from, 24.0f}, {to, 0.0f, Ease::EaseOut}});
    }
    return clip;
}

// Makes one button of the icon row, with x measured from the row's middle. A corner radius of half
// the size turns the square into a circle. The button comes back with no action bound, so the
// caller still has to attach one.
SceneObject* RoundIconButton(Engine& engine, SceneObject* parent, std::string name, float x, const char* icon,
                             const GameContent* content, std::string_view captionKey,
                             std::string_view fallback) {
    SceneObject* button = MakeButton(engine, parent, std::move(name),
                                     RectTransform::Box({0.5f, 0.0f}, {kIconSize, kIconSize}, {x, 0.0f}),
                                     style::kSurfaceRaised, kIconSize * 0.5f);
    MakeSprite(engine, button, "Icon", RectTransform::Fill(28), icon);
    // The caption hangs under the circle; it belongs to the button so a tap on it counts.
    Label* caption = TranslatedLabel(
        engine, button, "Caption",
        {{0.5f, 1.0f}, {0.5f, 1.0f}, {-kCaptionWidth * 0.5f, 8}, {kCaptionWidth * 0.5f, 64}}, content,
        captionKey, fallback, {.size = 19.0f, .bold = true, .color = style::kTextMuted});
    // All four at one size: a long caption takes a second line instead of shrinking alone.
    caption->minFontSize = caption->fontSize;
    // Keeps the first lines level across the row when one caption wraps and its neighbour does
    // not.
    caption->valign = TextVAlign::Top;
    return button;
}

// A centred card over the dimmed screen; the dim takes the presses meant for what lies beneath.
SceneObject* PanelCard(Engine& engine, SceneObject* canvas, std::string name, Vec2 size,
                       SceneObject*& panelOut) {
    SceneObject* panel = MakeBlocker(engine, canvas, std::move(name), style::kDim);
    SceneObject* card = MakeImage(engine, panel, "Card", RectTransform::Box({0.5f, 0.5f}, size),
                                  style::kSurface, style::kCorner, true);
    // The card sits inside the panel, so switching the panel on is enough to replay this.
    AddPopIn(card, PopInStart::WhenShown);
    panel->SetActive(false);
    // Callers get two objects: the card as the return value, to fill with content, and the panel
    // through panelOut, to show and hide. Hiding the card alone would leave the dim in place,
    // still taking presses.
    panelOut = panel;
    return card;
}

SceneObject* BuildLanguagePanel(Engine& engine, SceneObject* canvas, const GameContent* content,
                                const Handle<LanguageChanger>& changer) {
    constexpr float kButtonHeight = 88.0f;
    constexpr float kButtonStep = 104.0f;
    constexpr float kFirstButton = 190.0f;
    // Six buttons give 190 + 6 x 104 + 20 = 834. The last one is centred at 190 + 5 x 104 = 710
    // and ends at 754, which leaves 80 units free beneath it.
    const float cardHeight = kFirstButton + kButtonStep * kLanguageChoices.size() + 20.0f;
    SceneObject* panel = nullptr;
    SceneObject* card = PanelCard(engine, canvas, "LanguageUI", {600.0f, cardHeight}, panel);
    // The size at which the title fits in all six languages, so switching language keeps it.
    TranslatedLabel(engine, card, "Title", Band(44, 124, 112), content, "ChooseLanguage",
                    "Choose your language", {.size = 34.0f, .bold = true});

    for (size_t i = 0; i < kLanguageChoices.size(); ++i) {
        const LanguageChoice& choice = kLanguageChoices[i];
        const float centre = kFirstButton + kButtonStep * static_cast<float>(i);
        SceneObject* button =
            MakeButton(engine, card, std::string("Language_") + choice.name,
                       RectTransform::Box({0.5f, 0.0f}, {480.0f, kButtonHeight}, {0.0f, centre}),
                       style::kSurfaceRaised, kButtonHeight * 0.5f);
        TranslatedLabel(engine, button, "Label", RectTransform::Fill(12), content, choice.key, choice.label,
                        {.size = 36.0f, .bold = true});
        Bind(button, [changer, name = std::string(choice.name)] {
            if (LanguageChanger* target = changer.Get()) {
                target->SetLanguage(name);
            }
        });
    }

    SceneObject* close = MakeButton(
        engine, card, "LanguageClose",
        RectTransform::Box({1.0f, 0.0f}, {style::kTouchTarget, style::kTouchTarget}, {-56.0f, 56.0f}),
        style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    MakeSprite(engine, close, "Icon", RectTransform::Fill(26), "close");
    // Unlike Stay in the quit question, this button leaves the closing to the changer, which is
    // given the finished panel as its LanguageUI.
    Bind(close, [changer] {
        if (LanguageChanger* target = changer.Get()) {
            target->CloseLanguageSelection();
        }
    });
    return panel;
}

SceneObject* BuildQuitPanel(Engine& engine, SceneObject* canvas, const GameContent* content,
                            const Handle<HalvernBackFunc>& back) {
    SceneObject* panel = nullptr;
    SceneObject* card = PanelCard(engine, canvas, "QuitGameUI", {600.0f, 420.0f}, panel);
    TranslatedLabel(engine, card, "Title", Band(48, 124, 40), content, "QuitTitle", "Leaving already?",
                    {.size = 46.0f, .bold = true});
    TranslatedLabel(engine, card, "Message", Band(136, 236, 48), content, "QuitMessage",
                    "There are plenty more dilemmas waiting for you.",
                    {.size = 30.0f, .color = style::kTextMuted});

    // The two answers mirror each other about the card's middle: 240 wide and centred at -134 and
    // 134, they span -254 to -14 and 14 to 254. That leaves 28 units between them and 46 to either
    // side of the card.
    SceneObject* stay = MakeButton(engine, card, "QuitNo",
                                   RectTransform::Box({0.5f, 1.0f}, {240.0f, 92.0f}, {-134.0f, -96.0f}),
                                   style::kSurfaceRaised, 46.0f);
    TranslatedLabel(engine, stay, "Label", RectTransform::Fill(12), content, "QuitNo", "Stay",
                    {.size = 34.0f, .bold = true});
    const Handle<SceneObject> panelLink(panel);
    // The dismissing control is scene wiring: nothing in the back-key handler hides the question.
    Bind(stay, [panelLink] {
        if (SceneObject* target = panelLink.Get()) {
            target->SetActive(false);
        }
    });

    SceneObject* quit = MakeButton(engine, card, "QuitYes",
                                   RectTransform::Box({0.5f, 1.0f}, {240.0f, 92.0f}, {134.0f, -96.0f}),
                                   style::kFirstSide, 46.0f);
    TranslatedLabel(engine, quit, "Label", RectTransform::Fill(12), content, "QuitYes", "Quit",
                    {.size = 34.0f, .bold = true});
    Bind(quit, [back] {
        if (HalvernBackFunc* target = back.Get()) {
            target->QuitGame();
        }
    });
    return panel;
}

} // namespace

void BuildMainMenuScene(Engine& engine) {
    const GameContent* content = engine.Service<const GameContent>();

    BuildManagers(engine);
    auto* loader = engine.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    // Listeners hold handles instead of raw pointers: the target is looked up again at each press,
    // and a press whose target is gone does nothing.
    const Handle<SceneLoader> loaderLink(loader);
    auto* changer = engine.CreateObject("LanguageChanger")->AddComponent<LanguageChanger>();
    // Closing the language choice is what leads on to the starter sequence. The sequencer is
    // looked up at that moment, not captured now, so the callback does nothing if none is live.
    changer->SelectionClosed = [] {
        if (StartupAdSequencer* sequencer = StartupAdSequencer::instance.Live()) {
            sequencer->RunStarterSequence();
        }
    };
    auto* back = engine.CreateObject("HalvernBackFunc")->AddComponent<HalvernBackFunc>();
    back->GameplaySceneName = kGameplaySceneName;
    // There is no scene before the menu: the back key asks whether to quit.
    back->ReturnToLastScene = false;
    const Handle<HalvernBackFunc> backLink(back);

    SceneObject* canvas = MakeImage(engine, nullptr, "Canvas", RectTransform::Fill(), style::kBackground);
    MakeSprite(engine, canvas, "Backdrop", RectTransform::Fill(), "backdrop", false);

    // The parts that take part in the entrance hang under this object. The backdrop and the panels
    // are its siblings on the canvas, so the clip does not touch them.
    SceneObject* menu = engine.CreateObject("MainMenuAnim", canvas);
    menu->Layout() = RectTransform::Fill();

    // The game's mark over its name: the two sides of a dilemma.
    SceneObject* mark = engine.CreateObject("Mark", menu);
    // Centred at 310 and 110 high, the mark ends at 365, 15 units above the title's band. Its two
    // discs are 76 units apart, so they overlap by 34 and together span 186 of the 200 units.
    mark->Layout() = RectTransform::Box({0.5f, 0.0f}, {200.0f, 110.0f}, {0.0f, kTitleTop - 70.0f});
    MakeImage(engine, mark, "First", RectTransform::Box({0.5f, 0.5f}, {110.0f, 110.0f}, {-38.0f, 0.0f}),
              style::kFirstSide, 55.0f);
    MakeImage(engine, mark, "Second", RectTransform::Box({0.5f, 0.5f}, {110.0f, 110.0f}, {38.0f, 0.0f}),
              style::kSecondSide, 55.0f);

    TranslatedLabel(engine, menu, "Title", Band(kTitleTop, kTitleTop + 150.0f, style::kMargin), content,
                    "GameTitle", "Pellmoor", {.size = 112.0f, .bold = true});
    // Narrower than the panels' cards, so no part of it shows beside one; at the one size in every
    // language, on a second line where it runs long.
    Label* tagline = TranslatedLabel(
        engine, menu, "Tagline", Band(kTitleTop + 150.0f, kTitleTop + 240.0f, 80.0f), content, "Tagline",
        "Two choices. Only one answer.", {.size = 32.0f, .color = style::kTextMuted});
    // A floor equal to the full size rules out shrinking, so long text has to wrap; the 90-unit
    // band leaves room for a second line at size 32.
    tagline->minFontSize = tagline->fontSize;
    tagline->valign = TextVAlign::Top;

    SceneObject* play =
        MakeButton(engine, menu, "StartGame",
                   RectTransform::Box({0.5f, 0.0f}, {480.0f, 132.0f}, {0.0f, kPlayY}), style::kText, 66.0f);
    TranslatedLabel(engine, play, "Label", RectTransform::Fill(16), content, "Play", "Play",
                    {.size = 56.0f, .bold = true, .color = style::kTextDark});

    SceneObject* row = engine.CreateObject("IconRow", menu);
    row->Layout() = {{0.0f, 0.0f},
                     {1.0f, 0.0f},
                     {0.0f, kIconRowY - kIconSize * 0.5f},
                     {0.0f, kIconRowY + kIconSize * 0.5f}};
    SceneObject* rate =
        RoundIconButton(engine, row, "RateButton", -1.5f * kIconSpacing, "rate", content, "Rate", "Rate");
    SceneObject* share =
        RoundIconButton(engine, row, "ShareButton", -0.5f * kIconSpacing, "share", content, "Share", "Share");
    SceneObject* more = RoundIconButton(engine, row, "MoreGames", 0.5f * kIconSpacing, "more_games", content,
                                        "MoreGames", "More games");
    SceneObject* music = RoundIconButton(engine, row, "MusicButton", 1.5f * kIconSpacing, "music_on", content,
                                         "Sound", "Sound");

    SceneObject* backButton = MakeButton(
        engine, menu, "BackButton",
        RectTransform::Box({0.0f, 0.0f}, {style::kTouchTarget, style::kTouchTarget}, {70.0f, 70.0f}),
        style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    MakeSprite(engine, backButton, "Icon", RectTransform::Fill(22), "back");

    auto* entrance = menu->AddComponent<Animation>();
    // These paths start at the menu object and must match the names given above, with the IconRow
    // prefix for the round buttons. The order of the list is the order of appearance, so a part
    // added to the menu needs an entry here to join the entrance.
    entrance->AddClip(
        MainMenuEntranceClip({"BackButton", "Mark", "Title", "Tagline", "StartGame", "IconRow/RateButton",
                              "IconRow/ShareButton", "IconRow/MoreGames", "IconRow/MusicButton"}));
    // No clip is played from this builder; the loader receives the Animation instead.
    loader->MainMenuAnim = Handle<Animation>(entrance);
    menu->AddComponent<AnimationEventHandler>();

    auto* sharer = share->AddComponent<Share>();
    auto* musicSwitch = music->AddComponent<SoundMusicButtonControll>();
    // Relies on RoundIconButton naming its picture "Icon" and giving it an Image; renaming that
    // child would break this lookup.
    musicSwitch->Music = Handle<Image>(music->FindChild("Icon")->GetComponent<Image>());
    BuildAudioButtonPictures(engine);

    // The panel's buttons need the changer and the changer needs the panel. Creating the changer
    // first, with LanguageUI filled in only here, satisfies both; the back handler and its quit
    // panel are tied together the same way.
    changer->LanguageUI =
        Handle<SceneObject>(BuildLanguagePanel(engine, canvas, content, Handle<LanguageChanger>(changer)));
    back->QuitGameUI = Handle<SceneObject>(BuildQuitPanel(engine, canvas, content, backLink));

    Bind(play, [loaderLink] {
        if (SceneLoader* target = loaderLink.Get()) {
            target->StartGame();
        }
    });
    Bind(rate, [loaderLink] {
        if (SceneLoader* target = loaderLink.Get()) {
            target->OpenRateSystem();
        }
    });
    Bind(share, [link = Handle<Share>(sharer)] {
        if (Share* target = link.Get()) {
            target->sharelink();
        }
    });
    Bind(more, [loaderLink] {
        if (SceneLoader* target = loaderLink.Get()) {
            target->MoreGames();
        }
    });
    Bind(music, [link = Handle<SoundMusicButtonControll>(musicSwitch)] {
        if (SoundMusicButtonControll* target = link.Get()) {
            target->BMusic();
        }
    });
    Bind(backButton, [backLink] {
        if (HalvernBackFunc* target = backLink.Get()) {
            target->BackFunction();
        }
    });

    BuildRate(engine);
    BuildCrossPromotion(engine);
    BuildTransitionOverlay(engine);
}

// Passes the build function uncalled, tied to the index and name that identify the menu.
void RegisterMainMenuScene(Engine& engine) {
    engine.RegisterScene(kMainMenuSceneIndex, kMainMenuSceneName, BuildMainMenuScene);
}

} // namespace pellmoor
