// Test labels: threads
// The music, the effects and the audio switch in the real game, both scenes built from the shipped
// content, heard through the headless backend: what plays, what is muted, which picture the switch
// shows and what is stored, across presses, scene loads and relaunches.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Settings.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AnimationEventHandler.h"
#include "game/audio/ButtonActionController.h"
#include "game/audio/ButtonClipPlayer.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundMusicButtonControll.h"
#include "game/play/GameManager.h"
#include "game/play/SceneLoader.h"
#include "game/play/UITransitionManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <algorithm>

namespace pellmoor::test {
namespace {

// The accessors look up the controllers and scene objects afresh on each call, because a test may
// relaunch or load a scene between two checks and a pointer kept from before could belong to the
// earlier launch.
class MusicAndSoundTest : public SceneFlowTest {
protected:
    AudioSource& Track() const {
        MusicController* music = MusicController::instance.Live();
        EXPECT_NE(music, nullptr);
        return *music->src.Get();
    }
    AudioSource& Effects() const {
        SoundController* sound = SoundController::instance.Live();
        EXPECT_NE(sound, nullptr);
        return *sound->src.Get();
    }
    std::string SwitchPicture() const { return Find("MusicButton/Icon")->GetComponent<Image>()->sprite; }
    SoundMusicButtonControll& Switch() const { return *engine->FindFirstOfType<SoundMusicButtonControll>(); }
    // The reference cast throws std::bad_cast if the engine runs on another backend, so a wrong
    // setup fails the test instead of reading as silence.
    const NullAudioBackend& Heard() const { return dynamic_cast<const NullAudioBackend&>(engine->Audio()); }
    // Counts the one-shots the backend lists as audible. Played counts the ones that were started,
    // muted or not, so a muted click adds one there and nothing here.
    size_t Audible(const std::string& clip) const {
        const auto& heard = Heard().AudibleOneShots();
        return static_cast<size_t>(std::count(heard.begin(), heard.end(), clip));
    }
    size_t Played(const std::string& clip) const {
        const auto& played = Heard().OneShots();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }
    Settings& Stored() const { return engine->GetSettings(); }
    // Stores the switch as the player left it and launches again.
    void RelaunchWithMusic(int value, int scene = kMainMenuSceneIndex) {
        // In MUSIC, 1 stands for off and 0 for on. The value goes into the running engine's
        // settings before Launch, because the new game decides at its start whether to play the
        // track; a launch must therefore have come before this call.
        Stored().SetInt("MUSIC", value);
        Launch("en", scene);
    }
    // Every effect the game can make, once each.
    void PlayEveryKindOfEffect() {
        // The empty callback leaves only the wipe and its sound, with no scene change behind it.
        UITransitionManager::instance.Get()->ShowTransition([] {});
        engine->FindFirstOfType<ButtonClipPlayer>()->OnPointerClick();
        // The reveal clip normally comes from an animation event; here a bare object with the
        // handler gets the clip directly, so no animation has to run.
        SceneObject* holder = engine->CreateObject("SoundHolder");
        holder->AddComponent<AnimationEventHandler>()->AnimationCaller(engine->Audio().LoadClip("reveal"));
    }
};

TEST_F(MusicAndSoundTest, AFreshInstallPlaysTheTrackFromLaunchWithEffectsOnAndPictureZero) {
    Launch("en");
    EXPECT_FALSE(Stored().HasKey("MUSIC")) << "nothing is stored until the player presses";
    EXPECT_TRUE(Track().IsPlaying());
    ASSERT_NE(Track().clip, nullptr);
    EXPECT_EQ(Track().clip->name, "music");
    EXPECT_TRUE(Track().loop);
    // Two frames at 60 per second are about 0.033 s, which leaves room for the start to fall in
    // the first or second frame.
    EXPECT_LE(Track().StartedAt(), 2.0 / 60.0) << "from the start of the app";
    EXPECT_FALSE(Effects().Mute());
    EXPECT_EQ(SwitchPicture(), "music_on");

    // Exactly one of each also shows that the launch itself made none of these three audible.
    PlayEveryKindOfEffect();
    EXPECT_EQ(Audible("transition"), 1u);
    EXPECT_EQ(Audible("click"), 1u);
    EXPECT_EQ(Audible("reveal"), 1u);
}

TEST_F(MusicAndSoundTest, StoredOffAtLaunchMeansNoTrackAndTheSwitchMutesTheEffects) {
    // This first launch only supplies an engine whose settings RelaunchWithMusic can write to.
    Launch("en");
    RelaunchWithMusic(1);
    EXPECT_FALSE(Track().IsPlaying());
    EXPECT_TRUE(Effects().Mute()) << "the menu's switch has run";
    EXPECT_EQ(SwitchPicture(), "music_off");

    // Play as the first scene has no switch: the effects keep their design-time state (audible).
    RelaunchWithMusic(1, kGameplaySceneIndex);
    EXPECT_FALSE(Track().IsPlaying());
    EXPECT_FALSE(Effects().Mute());
}

TEST_F(MusicAndSoundTest, PressingTheSwitchTwiceTurnsAllAudioOffThenOnFromTheTop) {
    Launch("en");
    // Time has to pass before the presses, otherwise a restarted track could not be told from one
    // that had played since launch.
    Frames(90);
    Switch().BMusic();
    EXPECT_FALSE(Track().IsPlaying());
    EXPECT_TRUE(Effects().Mute());
    // The fallback -1 is neither of the two stored values, so a missing key fails here instead of
    // passing for on or off.
    EXPECT_EQ(Stored().GetInt("MUSIC", -1), 1);
    EXPECT_EQ(SwitchPicture(), "music_off");

    Frames(30);
    // Read before the press with no frame in between, so the track's new start must equal it
    // exactly; the 90 and 30 frames already run keep it well apart from the launch time.
    const double pressedAt = engine->Time();
    Switch().BMusic();
    EXPECT_TRUE(Track().IsPlaying());
    EXPECT_TRUE(Track().loop);
    EXPECT_DOUBLE_EQ(Track().StartedAt(), pressedAt) << "the track starts again from its beginning";
    EXPECT_FALSE(Effects().Mute());
    EXPECT_EQ(Stored().GetInt("MUSIC", -1), 0);
    EXPECT_EQ(SwitchPicture(), "music_on");
}

TEST_F(MusicAndSoundTest, WithAudioSwitchedOffEveryEffectIsSilentAndNoSceneBringsTheTrackBack) {
    Launch("en");
    Switch().BMusic();
    PlayEveryKindOfEffect();
    // Muting does not stop the calls: the sum over all three clips is 3 while the audible list
    // stays empty.
    EXPECT_EQ(Played("transition") + Played("click") + Played("reveal"), 3u) << "they are still started";
    EXPECT_EQ(Heard().AudibleOneShots().size(), 0u);

    // Both scenes could bring the sound back, Gameplay with its own copy of the music controller
    // and the menu with its switch, so the track is checked after each load.
    engine->LoadScene(kGameplaySceneIndex);
    Frames(90);
    EXPECT_FALSE(Track().IsPlaying());
    engine->LoadScene(kMainMenuSceneIndex);
    Frames(90);
    EXPECT_FALSE(Track().IsPlaying());
    EXPECT_TRUE(Effects().Mute());
    EXPECT_EQ(Heard().AudibleOneShots().size(), 0u) << "not even the pops and wipes of the scenes";
}

TEST_F(MusicAndSoundTest, SceneLoadsKeepTheOneTrackPlayingAndTheMenuSwitchRestartsIt) {
    Launch("en");
    Frames(60);
    // The address and the start time are kept from before the loads: the same address shows that
    // the controller survived, the same start time that it was never restarted.
    AudioSource* track = &Track();
    const double startedAt = track->StartedAt();

    engine->LoadScene(kGameplaySceneIndex);
    Frames(120);
    EXPECT_EQ(engine->ActiveSceneName(), "Gameplay");
    EXPECT_EQ(&Track(), track) << "the launch's controller survives; the scene's copy removed itself";
    EXPECT_EQ(engine->FindAllNamed("MusicController").size(), 1u);
    EXPECT_EQ(engine->FindAllNamed("SoundController").size(), 1u);
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_DOUBLE_EQ(track->StartedAt(), startedAt) << "not interrupted";

    engine->LoadScene(kMainMenuSceneIndex);
    Frames(1); // the load happens at the end of this frame; the switch first runs in the next
    // The next frame's time is the present time plus one fixed step. It is a sum of floating-point
    // values, hence the small tolerance in the comparison below.
    const double firstMenuFrame = engine->Time() + Engine::kHeadlessDelta;
    Frames(60);
    EXPECT_EQ(&Track(), track);
    EXPECT_EQ(engine->FindAllNamed("MusicController").size(), 1u);
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_NEAR(track->StartedAt(), firstMenuFrame, 1e-9) << "the menu's switch plays it from the top";
}

TEST_F(MusicAndSoundTest, ThePlainTogglesStoreOnlyAndShowTheSoundPictures) {
    Launch("en");
    Frames(10);
    ButtonActionController* toggles = ButtonActionController::Click.Live();
    ASSERT_NE(toggles, nullptr);

    // No picture is passed, so the stored value is the only thing that may change. Starting from
    // nothing stored, the three presses in this test store 1, 0 and 1.
    toggles->BMusic(nullptr);
    EXPECT_EQ(Stored().GetInt("MUSIC", -1), 1);
    EXPECT_TRUE(Track().IsPlaying()) << "nothing is heard to change";
    EXPECT_FALSE(Effects().Mute());
    EXPECT_EQ(SwitchPicture(), "music_on");
    toggles->BMusic(nullptr);
    EXPECT_EQ(Stored().GetInt("MUSIC", -1), 0);
    // This third press leaves 1 stored, which the relaunch below then finds.
    toggles->BMusic(nullptr);

    Launch("en"); // the stored value takes effect at the next launch
    EXPECT_FALSE(Track().IsPlaying());
    EXPECT_EQ(SwitchPicture(), "music_off");

    // A free-standing Image is enough here, since BSound writes the sprite to whatever picture it
    // is handed.
    Image picture;
    // The pointer from before belongs to the earlier launch and has to be fetched again.
    toggles = ButtonActionController::Click.Live();
    const bool trackBefore = Track().IsPlaying();
    const bool muteBefore = Effects().Mute();
    // As with MUSIC, 1 means off: the presses give 1 with sound_off, 0 with sound_on, then 1
    // again. The first entry names its type so that the bare braces after it can follow.
    for (const auto& [stored, sprite] : {std::pair{1, "sound_off"}, {0, "sound_on"}, {1, "sound_off"}}) {
        toggles->BSound(&picture);
        EXPECT_EQ(Stored().GetInt("SOUND", -1), stored);
        EXPECT_EQ(picture.sprite, sprite);
    }
    EXPECT_EQ(Track().IsPlaying(), trackBefore);
    EXPECT_EQ(Effects().Mute(), muteBefore);
}

TEST_F(MusicAndSoundTest, EveryButtonOfBothScenesClicks) {
    for (const int scene : {kMainMenuSceneIndex, kGameplaySceneIndex}) {
        Launch("en", scene);
        // Counted per scene, so that a search that finds no buttons fails instead of passing with
        // nothing checked.
        size_t buttons = 0;
        for (const auto& root : engine->Roots()) {
            std::vector<Button*> found;
            root->GetComponentsInChildren<Button>(found, true);
            for (const Button* button : found) {
                // The stand-ins' overlays are the platform's, not the game's.
                if (button->Object().Root().SortOrder() >= 10000) {
                    continue;
                }
                ++buttons;
                EXPECT_NE(button->GetComponent<ButtonClipPlayer>(), nullptr) << button->Object().Path();
            }
        }
        EXPECT_GT(buttons, 10u);
    }
}

TEST_F(MusicAndSoundTest, TheScenesEntriesAndTheRevealPlayTheirSounds) {
    Launch("en", kGameplaySceneIndex);
    EXPECT_EQ(Audible("pop"), 1u) << "the category cards' entry";
    auto* game = engine->FindFirstOfType<GameManager>();
    game->StandardCategorySelect();
    Frames(30 + 70); // the wipe, then the buttons unlock
    EXPECT_EQ(Audible("reveal"), 0u);
    // The one-shot list covers the whole launch, so the counts add up: 1 after this choice and 2
    // after the next, not 1 each time.
    game->Choice(1);
    Frames(1);
    EXPECT_EQ(Audible("reveal"), 1u);
    // A new round must be loaded and its buttons unlocked before another choice is made, which is
    // what the 70 frames wait for.
    game->InitiateLoadChoices();
    Frames(70);
    game->Choice(2);
    Frames(1);
    EXPECT_EQ(Audible("reveal"), 2u) << "every reveal";

    Launch("en");
    engine->FindFirstOfType<SceneLoader>()->PlayMainMenuAnimation();
    Frames(30);
    EXPECT_EQ(Audible("shimmer"), 1u) << "the menu's entrance";
}

} // namespace
} // namespace pellmoor::test
