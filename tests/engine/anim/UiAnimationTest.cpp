/*
 * Builds an engine with a single canvas and checks where UI objects land, which of them takes a
 * press, how clips pose their targets over time and when an audio source stops. Tests hang panels
 * on the canvas made in SetUp, then either ask the UI system directly or step whole frames and
 * look at what changed. The expected numbers rest on a canvas of 720 by 1280, whose centre is
 * (360, 640), and on 60 frames a second.
 */
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

class UiAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->RegisterScene(0, "Only", [this](Engine& e) { canvas = e.CreateObject("Canvas"); });
        engine->StartWithScene(0);
    }
    // Gives the panel an Image, whose raycastTarget decides whether it takes presses. With no
    // parent named it goes on the canvas, so the scene must have started first.
    SceneObject* Panel(const char* name, RectTransform layout, SceneObject* parent = nullptr) {
        SceneObject* object = engine->CreateObject(name, parent ? parent : canvas);
        object->Layout() = layout;
        object->AddComponent<Image>();
        return object;
    }
    // Declared before the engine, which is built from its path and so is also destroyed before it.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    SceneObject* canvas = nullptr;
};

TEST_F(UiAnimationTest, LayoutAnchorsAndAnimatedScaleAboutTheCentre) {
    SceneObject* card = Panel("Card", RectTransform::Box({0.5f, 0.5f}, {400, 200}));
    SceneObject* inner = Panel("Inner", RectTransform::Fill(20), card);
    EXPECT_EQ(engine->Ui().WorldRect(*card), (RectF{160, 540, 400, 200}));
    EXPECT_EQ(engine->Ui().WorldRect(*inner), (RectF{180, 560, 360, 160}));
    // The size halves about the centre (360, 640), then the centre moves 10 to the right: x is 370
    // - 100 = 270 and y is 640 - 50 = 590.
    card->Animated().scale = {0.5f, 0.5f};
    card->Animated().offset = {10, 0};
    EXPECT_EQ(engine->Ui().WorldRect(*card), (RectF{270, 590, 200, 100}));
    // Children shrink with their parent.
    EXPECT_EQ(engine->Ui().WorldRect(*inner), (RectF{280, 600, 180, 80}));
}

TEST_F(UiAnimationTest, TopmostTargetWinsAndDecorationsLetPressesThrough) {
    SceneObject* button = Panel("Button", RectTransform::Box({0.5f, 0.5f}, {300, 100}));
    button->AddComponent<Button>();
    SceneObject* sparkle = Panel("Sparkle", RectTransform::Fill());
    // Sparkle covers the whole canvas and comes after the button, so without this it would take
    // the press.
    sparkle->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(engine->Ui().HitTest({360, 640}).handler, button);
    SceneObject* overlay = Panel("Overlay", RectTransform::Fill());
    // The overlay is hit but nothing on it or above it handles a press, so the target is set while
    // the handler is null: the button below is blocked, not reached.
    EXPECT_EQ(engine->Ui().HitTest({360, 640}).target, overlay);
    EXPECT_EQ(engine->Ui().HitTest({360, 640}).handler, nullptr);
    // A root with a higher sort order is above later roots of lower order.
    SceneObject* top = engine->CreateObject("TopLayer");
    top->SetSortOrder(1000);
    top->Layout() = RectTransform::Box({0.5f, 0.5f}, {10, 10});
    top->AddComponent<Image>();
    SceneObject* late = engine->CreateObject("Late");
    late->AddComponent<Image>();
    EXPECT_EQ(engine->Ui().HitTest({360, 640}).target, top);
}

TEST_F(UiAnimationTest, ScrollViewClipsAndMovesItsContent) {
    SceneObject* view = Panel("View", RectTransform::Box({0.5f, 0.5f}, {400, 400}));
    auto* scroll = view->AddComponent<ScrollView>();
    SceneObject* content = engine->CreateObject("Content", view);
    // As wide as the view and 1000 high in a viewport of 400, which leaves 600 to scroll.
    content->Layout() = {{0, 0}, {1, 0}, {0, 0}, {0, 1000}};
    scroll->content = content;
    SceneObject* row = Panel("Row", {{0, 0}, {1, 0}, {0, 900}, {0, 1000}}, content);
    row->AddComponent<Button>();
    // At the top the last row is far below the viewport and clipped away.
    EXPECT_EQ(engine->Ui().HitTest({360, 440 + 950}).handler, nullptr);
    // Zero is the bottom of the list. The content moves up by 600, so the row spans 740 to 840,
    // the last 100 of the viewport.
    scroll->verticalNormalizedPosition = 0.0f;
    EXPECT_EQ(engine->Ui().WorldRect(*row), (RectF{160, 440 + 900 - 600, 400, 100}));
    EXPECT_EQ(engine->Ui().HitTest({360, 440 + 350}).handler, row);
    scroll->verticalNormalizedPosition = -3.0f; // clamped when drawn
    EXPECT_EQ(engine->Ui().WorldRect(*row), (RectF{160, 440 + 900 - 600, 400, 100}));
}

// Writes down each animation event with its argument and the frame it came in, so one comparison
// checks order, content and timing.
class EventSink : public Component {
public:
    std::vector<std::string> calls;
    bool OnMessage(std::string_view name, std::string_view argument) override {
        calls.push_back(std::string(name) + "(" + std::string(argument) + ")@" +
                        std::to_string(GetEngine().FrameCount()));
        // False says the event was not received, which brings the warning the test looks for. The
        // call is recorded either way.
        return name != "Unhandled";
    }
};

TEST_F(UiAnimationTest, ClipsPoseTheirTracksAndFireEventsInTimeOrder) {
    SceneObject* overlay = Panel("Overlay", RectTransform::Fill());
    SceneObject* wipe = Panel("Wipe", RectTransform::Fill(), overlay);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "WholeTransition";
    // The events are added out of time order on purpose; they must still fire at 0.4, 0.5 and 0.8.
    clip->Track("Wipe", AnimProperty::Alpha, {{0.0, 0.0f}, {0.4, 1.0f}, {0.8, 0.0f}})
        .Event(0.8, "Done")
        .Event(0.4, "Covered", "x")
        .Event(0.5, "Unhandled");
    auto* animation = overlay->AddComponent<Animation>();
    animation->AddClip(clip);
    auto* sink = overlay->AddComponent<EventSink>();
    test::RunFrames(*engine, 1);
    animation->Play("WholeTransition");
    test::RunFrames(*engine, 1); // frame 2 shows time 0
    EXPECT_FLOAT_EQ(wipe->Animated().alpha, 0.0f);
    test::RunFrames(*engine, 12);
    // Twelve frames after time 0 the clip is at 0.2 s, halfway up the ramp from 0 to 1 that ends
    // at 0.4 s.
    EXPECT_NEAR(wipe->Animated().alpha, 0.5f, 1e-4);
    test::RunFrames(*engine, 48);
    // Frame 2 is time 0, so 0.4 s is 24 frames later at 26, 0.5 s is at 32 and 0.8 s at 50.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Covered(x)@26", "Unhandled()@32", "Done()@50"}));
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(wipe->Animated().alpha, 0.0f);
    EXPECT_TRUE(engine->GetLog().Contains(
        "Animation event \"Unhandled\" of clip \"WholeTransition\" has no receiver"));
    EXPECT_FALSE(animation->Play("Missing"));
}

TEST_F(UiAnimationTest, AudioSourcesKeepTheirStateHeadless) {
    auto* source = canvas->AddComponent<AudioSource>();
    source->clip = engine->Audio().LoadClip("click");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    test::RunFrames(*engine, 61); // a clip with no file is one second long
    EXPECT_FALSE(source->IsPlaying());
    source->loop = true;
    source->Play();
    // Ten seconds, many times the clip's length: a looping source ends only when it is stopped.
    test::RunFrames(*engine, 600);
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(true);
    EXPECT_TRUE(source->Mute());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
} // namespace pellmoor
