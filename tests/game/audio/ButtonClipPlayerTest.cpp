// The click sound of a control: at most one a second per control, its own action untouched.
#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioScenery.h"
#include "game/scenes/SceneStyle.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

class ButtonClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void Launch() {
        engine.reset();
        engine = MakeEngine(dir.Path());
        actions.clear();
        engine->RegisterScene(0, "Buttons", [this](Engine& e) {
            BuildAudioControllers(e);
            SceneObject* canvas = MakeImage(e, nullptr, "Canvas", RectTransform::Fill(), style::kBackground);
            for (const char* name : {"First", "Second", "Locked"}) {
                const float y = name[0] == 'F' ? 300.0f : name[0] == 'S' ? 600.0f : 900.0f;
                SceneObject* button =
                    MakeButton(e, canvas, name, RectTransform::Box({0.5f, 0.0f}, {300, 120}, {0, y}),
                               style::kSurfaceRaised);
                button->GetComponent<Button>()->AddListener([this, name] { actions.push_back(name); });
            }
            e.FindAllNamed("Locked").front()->GetComponent<Button>()->interactable = false;
        });
        engine->StartWithScene(0);
        RunFrames(*engine, 1);
    }
    // Whether the button acted is not the point here: the click plays either way.
    void Tap(const std::string& name) { test::Tap(*engine, engine->FindAllNamed(name).front()); }
    size_t Clicks() const {
        return dynamic_cast<NullAudioBackend&>(engine->Audio()).AudibleOneShots().size();
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> actions;
};

TEST_F(ButtonClipPlayerTest, ASecondTapWithinASecondActsButDoesNotClickAgain) {
    struct Case {
        int framesBetween; // from the first tap's frame to the second's
        size_t clicks;
    };
    // A tap takes a frame of its own, so the second tap lands framesBetween frames after the first.
    for (const Case c : {Case{1, 1}, Case{30, 1}, Case{59, 1}, Case{60, 2}, Case{90, 2}}) {
        Launch();
        Tap("First");
        RunFrames(*engine, c.framesBetween - 1);
        Tap("First");
        EXPECT_EQ(Clicks(), c.clicks) << c.framesBetween << " frames apart";
        if (c.clicks == 2) {
            Tap("First"); // the second click's own second has only just begun
            EXPECT_EQ(Clicks(), 2u) << c.framesBetween << " frames apart, then once more";
        }
        EXPECT_EQ(actions.size(), c.clicks == 2 ? 3u : 2u) << "the action itself is never held back";
    }
}

TEST_F(ButtonClipPlayerTest, EachControlKeepsItsOwnSecondAndALockedOneClicksWithoutActing) {
    Tap("First");
    Tap("Second");
    EXPECT_EQ(Clicks(), 2u);
    Tap("Locked");
    EXPECT_EQ(Clicks(), 3u);
    Tap("Locked"); // its own second holds for a locked button too
    EXPECT_EQ(Clicks(), 3u);
    EXPECT_EQ(actions, (std::vector<std::string>{"First", "Second"}));
    const auto& clips = dynamic_cast<NullAudioBackend&>(engine->Audio()).OneShots();
    EXPECT_EQ(clips, (std::vector<std::string>{"click", "click", "click"}));
}

TEST_F(ButtonClipPlayerTest, APressThatSlidesOffTheButtonIsNoClick) {
    const RectF rect = *engine->Ui().WorldRect(*engine->FindAllNamed("Locked").front());
    FrameInput input;
    input.pointer = {{PointerEvent::Kind::Press, rect.Center()},
                     {PointerEvent::Kind::Release, {rect.Center().x, rect.y - 100.0f}}};
    engine->Step(input);
    EXPECT_EQ(Clicks(), 0u);
}

} // namespace
} // namespace pellmoor::test
