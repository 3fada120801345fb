// Test labels: threads
// The language code from the device and from the panel, the panel's closing and what each closing
// hands over, and translated labels following the code.
#include "engine/ui/Widgets.h"
#include "game/localisation/LanguageChanger.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/TranslationManagerForAddedUIs.h"
#include "game/play/StartupAdSequencer.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/play/SceneFlowFixture.h"

namespace pellmoor {
namespace {

// Each test starts the menu with a device locale and then watches the language code, the panel and
// the labels. The accessors dereference what they find without a check, so they need a running
// menu scene.
class LanguageSelectionTest : public test::SceneFlowTest {
protected:
    LanguageManager& Manager() const { return *LanguageManager::instance.Live(); }
    LanguageChanger& Changer() const { return *engine->FindFirstOfType<LanguageChanger>(); }
    // Runs the wipe of the starter sequence to its end.
    void FinishStarterSequence() { Frames(60); }
};

TEST_F(LanguageSelectionTest, TheDeviceLanguageSetsTheCodeBeforeAnyButtonIsUsed) {
    struct Case {
        const char* locale;
        std::optional<std::string> code;
    };
    // Only the language part of a locale decides, whatever follows it: "pt_BR.UTF-8" gives PT and
    // "es-ES" gives ES, while "ja-JP" is none of the six and leaves the code unset.
    const Case cases[] = {{"es-ES", "ES"}, {"pt_BR.UTF-8", "PT"}, {"de", "DE"},           {"fr_CA", "FR"},
                          {"it", "IT"},    {"en-GB", "EN"},       {"ja-JP", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Launch(c.locale);
        EXPECT_EQ(Code(), c.code);
        EXPECT_TRUE(Shown("LanguageUI")) << "the panel opens on every launch";
        // Without a code the labels keep the text they were built with, English.
        const size_t index = c.code ? static_cast<size_t>(LanguageIndex(*c.code)) : 0;
        EXPECT_EQ(Text("StartGame"), Shipped("Play", index));
        EXPECT_EQ(Text("LanguageUI/Card/Title"), Shipped("ChooseLanguage", index));
    }
}

TEST_F(LanguageSelectionTest, OnlyTheSixNamesAsWrittenChangeTheCode) {
    Launch("es");
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> code;
    };
    // The cases build on each other and their order matters. German sets DE, the names after it
    // must leave DE standing, and from the exact "Italian" on each name changes the code again.
    const Case cases[] = {
        {"German", "DE"},     {"german", "DE"},   {"ENGLISH", "DE"}, {"Japanese", "DE"}, {std::nullopt, "DE"},
        {"", "DE"},           {"Italian ", "DE"}, {"DE", "DE"},      {"Italian", "IT"},  {"English", "EN"},
        {"Portuguese", "PT"}, {"French", "FR"},   {"Spanish", "ES"},
    };
    for (const Case& c : cases) {
        // The fallback text only labels the trace; SetLanguage still receives the unset name.
        SCOPED_TRACE(c.name.value_or("<none>"));
        Manager().SetLanguage(c.name);
        EXPECT_EQ(Code(), c.code);
    }
}

TEST_F(LanguageSelectionTest, APickHoldsUntilTheMenuLoadsAgainUnlessTheDeviceSpeaksNoneOfTheSix) {
    struct Case {
        const char* locale;
        std::optional<std::string> afterReload;
        std::optional<std::string> afterRelaunch;
    };
    // A Spanish device sets ES again on the reload and so overrides the German pick. A Japanese
    // one has no code to set, so DE survives the reload, but not a new launch.
    for (const Case& c : {Case{"es", "ES", "ES"}, Case{"ja", "DE", std::nullopt}}) {
        SCOPED_TRACE(c.locale);
        Launch(c.locale);
        ASSERT_TRUE(Tap("Language_German"));
        EXPECT_EQ(Code(), "DE");
        engine->LoadScene(kMainMenuSceneIndex);
        Frames(2); // the new scene is built, then its components first run
        EXPECT_EQ(Code(), c.afterReload);
        // Nothing is stored: the next launch starts from the device again.
        Launch(c.locale);
        EXPECT_EQ(Code(), c.afterRelaunch);
    }
}

TEST_F(LanguageSelectionTest, EveryClosingHidesThePanelAndRunsTheStarterSequenceOnce) {
    struct Case {
        const char* how;
        std::optional<std::string> code;
    };
    // Every round starts from ES, so only the button's German pick may change the code; the other
    // two ways close the panel and leave ES.
    const Case cases[] = {{"button", "DE"}, {"close", "ES"}, {"unknown name", "ES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Launch("es");
        const std::string how = c.how;
        if (how == "button") {
            ASSERT_TRUE(Tap("Language_German"));
        } else if (how == "close") {
            ASSERT_TRUE(Tap("LanguageClose"));
        } else {
            // No button carries an unknown name, so the changer is called directly.
            Changer().SetLanguage("Klingon");
        }
        EXPECT_FALSE(Shown("LanguageUI"));
        EXPECT_EQ(Code(), c.code);
        // The count belongs to one launch: each round expects one transition, not a growing total.
        EXPECT_EQ(TransitionsStarted(), 1u);
        EXPECT_EQ(Clip("TransitionAnim"), "WholeTransition");
        EXPECT_FALSE(StartupAdSequencer::FirstStartDone) << "not before the screen is covered";
        // One second of frames takes the sequence past the covered screen, where the flag is set.
        FinishStarterSequence();
        EXPECT_TRUE(StartupAdSequencer::FirstStartDone);
    }
}

TEST_F(LanguageSelectionTest, TheMenuEntrancePlaysAfterTheFirstStarterSequenceOnly) {
    Launch("en");
    ASSERT_TRUE(Tap("LanguageClose"));
    FinishStarterSequence();
    EXPECT_EQ(Clip("MainMenuAnim"), "MainMenuEntrance");

    // Back to the menu: the panel opens again, and its closing runs the sequence again.
    engine->LoadScene(kMainMenuSceneIndex);
    Frames(30);
    EXPECT_TRUE(Shown("LanguageUI"));
    ASSERT_TRUE(Tap("Language_French"));
    // Two within the same launch: one from each closing of the panel, before and after the reload.
    EXPECT_EQ(TransitionsStarted(), 2u);
    FinishStarterSequence();
    EXPECT_TRUE(StartupAdSequencer::FirstStartDone);
    EXPECT_EQ(Clip("MainMenuAnim"), "") << "the entrance belongs to the first start only";
}

TEST_F(LanguageSelectionTest, TranslatedLabelsFollowTheCodeInTheNextFrame) {
    Launch("ja");
    // The pointer stays good for the whole test, since no scene is loaded after this.
    Label* play = Find("StartGame/Label")->GetComponent<Label>();
    struct Case {
        std::optional<std::string> code;
        std::string text;
    };
    const std::string english = Shipped("Play", 0);
    // The cases run on from one another. IT selects text 5 and FR text 4; the unset code and the
    // unknown "XX" leave the French text standing, and EN brings back text 0.
    const Case cases[] = {
        {"IT", Shipped("Play", 5)},         {"FR", Shipped("Play", 4)}, {"fr", Shipped("Play", 4)},
        {std::nullopt, Shipped("Play", 4)}, {"XX", Shipped("Play", 4)}, {"EN", english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("<unset>"));
        const std::string before = play->text;
        // Written straight to the static code, past SetLanguage, which takes names and would not
        // let values such as "XX" through.
        LanguageManager::LANGUAGE_NAME = c.code;
        EXPECT_EQ(play->text, before) << "labels poll; nothing is pushed to them";
        Step();
        EXPECT_EQ(play->text, c.text);
    }
}

TEST_F(LanguageSelectionTest, EachLanguageButtonIsLabelledInItsOwnLanguageWhateverTheCode) {
    // Each button is paired with the language's own name for itself, so that players can find
    // their language even when the menu is in one they cannot read.
    const std::pair<const char*, const char*> buttons[] = {
        {"Language_English", "English"},      {"Language_Spanish", "Español"},
        {"Language_Portuguese", "Português"}, {"Language_German", "Deutsch"},
        {"Language_French", "Français"},      {"Language_Italian", "Italiano"}};
    // Each locale is a fresh launch; "ja" covers the state in which no code is set at all.
    for (const char* locale : {"en", "de", "it", "ja"}) {
        SCOPED_TRACE(locale);
        Launch(locale);
        for (const auto& [button, text] : buttons) {
            EXPECT_EQ(Text(button), text) << button;
        }
    }
}

} // namespace
} // namespace pellmoor
