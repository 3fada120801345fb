// Test labels: display threads
// The window draws and presents only the frames whose picture changed: a still screen is presented
// once however many frames the engine steps, an animating one every frame, and a window that was
// exposed or resized is painted again. Taps injected alongside the window's own events (the
// `--script` path) reach the buttons. Frames are counted, never timed. Skipped without a DISPLAY.
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/GameWindow.h"
#include "platform/sdl/window/WindowDriverHost.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/support/DemoScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

// The demo scene with a badge that shows later: a picture, a caption and a rounded plate; and the
// message, which the game may step down in size at once (as a losing card's text).
constexpr float kMessageStep = 0.86f;
void BuildDemoWithHiddenBadge(Engine& engine) {
    BuildDemoScene(engine);
    engine.FindAllNamed("Message").at(0)->GetComponent<Label>()->steppedScale = kMessageStep;
    SceneObject* badge = engine.CreateObject("Badge", engine.FindAllNamed("Canvas").at(0));
    badge->Layout() = RectTransform::Box({0.5f, 0.0f}, {120, 120}, {0, 60});
    badge->AddComponent<Image>()->sprite = "approve";
    SceneObject* caption = engine.CreateObject("Caption", badge);
    caption->Layout() = RectTransform::Box({0.5f, 1.0f}, {400, 50}, {0, 40});
    caption->AddComponent<Label>()->text = "Shown later";
    SceneObject* plate = engine.CreateObject("Plate", badge);
    plate->Layout() = RectTransform::Box({0.5f, 1.0f}, {300, 60}, {0, 100});
    auto* shape = plate->AddComponent<Image>();
    shape->color = Color::Hex(0x2A3366);
    shape->cornerRadius = 20.0f;
    badge->SetActive(false);
}

class GameWindowPresentTest : public ::testing::Test {
protected:
    virtual bool WarmsHidden() const { return false; }
    void SetUp() override {
        if (!SoftwareWindowReady()) {
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        }
        engine = MakeEngine(dir.Path());
        engine->RegisterScene(0, "Demo", BuildDemoWithHiddenBadge);
        sdl::WindowOptions options;
        options.contentDir = kContentDir;
        options.screenshotDir = dir.Path();
        options.warmHidden = WarmsHidden();
        window = std::make_unique<sdl::GameWindow>(*engine, options);
        const auto error = window->Open();
        ASSERT_FALSE(error.has_value()) << *error;
        ASSERT_TRUE(engine->StartWithScene(0));
        // The window manager's own events (shown, exposed) can arrive late on a busy machine: run
        // frames until ten in a row present nothing, so the counts below start from a settled screen.
        for (int i = 0, quiet = 0; i < 600 && quiet < 10; ++i) {
            const std::uint64_t before = window->FramesPresented();
            ASSERT_TRUE(window->RunFrame());
            quiet = window->FramesPresented() == before ? quiet + 1 : 0;
        }
    }
    void TearDown() override {
        window.reset();
        engine.reset();
    }
    // Frames presented over `count` frames that run `each` first.
    std::uint64_t PresentsOver(int count, const std::function<void(int)>& each = {}) {
        const std::uint64_t before = window->FramesPresented();
        for (int i = 0; i < count; ++i) {
            if (each) {
                each(i);
            }
            window->RunFrame();
        }
        return window->FramesPresented() - before;
    }
    Label& Message() { return *engine->FindAllNamed("Message").at(0)->GetComponent<Label>(); }
    // What the badge showing and the message stepping down cost the frame they happen in.
    std::size_t TexturesMadeShowingTheResult() {
        const std::size_t before = window->TexturesCreated();
        engine->FindAllNamed("Badge").at(0)->SetActive(true);
        Message().fontSize *= kMessageStep;
        EXPECT_EQ(PresentsOver(1), 1u);
        return window->TexturesCreated() - before;
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<sdl::GameWindow> window;
};

TEST_F(GameWindowPresentTest, AStillScreenIsPresentedOnceAndAnAnimatingOneEveryFrame) {
    EXPECT_GE(window->FramesPresented(), 1u) << "the first frame is always shown";
    const std::uint64_t frames = engine->FrameCount();
    EXPECT_EQ(PresentsOver(30), 0u) << "nothing changed, nothing drawn";
    EXPECT_EQ(engine->FrameCount(), frames + 30) << "the engine still steps every frame";

    // A label rewritten with the same text each frame, as a settled count-up does, is still.
    EXPECT_EQ(PresentsOver(10, [&](int) { Message().text = std::string(Message().text); }), 0u);
    // A label counting up changes every frame.
    EXPECT_EQ(PresentsOver(12, [&](int i) { Message().text = std::to_string(i * 8) + "%"; }), 12u);
    // An object fading in changes every frame; once it stops, presenting stops.
    SceneObject* button = engine->FindAllNamed("ButtonA").at(0);
    EXPECT_EQ(PresentsOver(10, [&](int i) { button->Animated().alpha = 0.1f * static_cast<float>(i); }), 10u);
    EXPECT_EQ(PresentsOver(10), 0u);
}

class WarmingWindowTest : public GameWindowPresentTest {
protected:
    bool WarmsHidden() const override { return true; }
};

// What a hidden object shows, and shown text at the size it may step to, is made in the still
// frames before (the page's window does this), not in the frame that shows it; without that, that
// frame makes it.
TEST_F(GameWindowPresentTest, AHiddenBadgeIsMadeInTheFrameThatShowsIt) {
    EXPECT_EQ(TexturesMadeShowingTheResult(), 7u)
        << "its picture, its caption, the plate's four corners and the stepped message";
}

TEST_F(WarmingWindowTest, AHiddenBadgeIsMadeInStillFramesBeforeItShows) {
    EXPECT_EQ(TexturesMadeShowingTheResult(), 0u);
}

TEST_F(GameWindowPresentTest, AnExposedOrResizedWindowIsPaintedAgain) {
    ASSERT_EQ(PresentsOver(5), 0u);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    EXPECT_EQ(PresentsOver(5), 1u) << "one repaint, then still again";

    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 64 && w == nullptr; ++id) {
        w = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 650, 800);
    SDL_PumpEvents();
    EXPECT_GE(PresentsOver(5), 1u);
    EXPECT_EQ(PresentsOver(5), 0u);

    // A capture always draws, so a picture can be read back from a still screen.
    const auto picture = window->RunFrameAndCapture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 650);
}

TEST_F(GameWindowPresentTest, InjectedTapsReachTheButtonsThroughTheDriverHost) {
    sdl::WindowDriverHost host(*window);
    const RectF button = engine->Ui().WorldRect(*engine->FindAllNamed("ButtonB").at(0)).value();
    FrameInput tap;
    tap.pointer.push_back({PointerEvent::Kind::Press, button.Center()});
    tap.pointer.push_back({PointerEvent::Kind::Release, button.Center()});
    const std::uint64_t before = window->FramesPresented();
    host.RunFrame(tap);
    EXPECT_EQ(Message().text, "B pressed");
    EXPECT_EQ(window->FramesPresented(), before + 1) << "the new message is shown in that frame";
}

} // namespace
} // namespace pellmoor::test
