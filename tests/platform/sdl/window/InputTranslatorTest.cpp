// SDL events in, the engine's frame input out. No display is needed: the translator only reads
// event structs, so the tests build them by hand.
#include "platform/sdl/window/InputTranslator.h"

#include "engine/ui/Widgets.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/support/DemoScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace pellmoor::test {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, 0 to 1, as SDL reports touches, not points as in the mouse
// helpers: 0.5, 0.25 in the 450 x 800 window is point 225, 200.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Committed and composing text sit in different members of the event union, so the type picks
// which one is written. SDL_strlcpy cuts a string that does not fit the array and still terminates
// it.
SDL_Event Text(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    } else {
        SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    }
    return e;
}

SDL_Event Simple(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    // Points and pixels match here, and the 720 x 1280 canvas fills the window at 1.6 canvas units
    // a point. Tests that need bars or a dense display call Geometry again.
    InputTranslatorTest() : scene(BuildDemoScene) { Geometry(450, 800, 450, 800); }
    void Geometry(int pointsW, int pointsH, int pixelsW, int pixelsH) {
        input.SetGeometry(sdl::CanvasMapping(pixelsW, pixelsH), pointsW, pointsH, pixelsW, pixelsH);
    }
    // One call is one frame: the events go in list order and TakeFrame runs once at the end. The
    // engine is handed to Handle but not stepped. The translator lives on between calls, so what
    // it remembers, such as text input being on, carries into the next one.
    FrameInput Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            input.Handle(e, scene.GetEngine());
        }
        return input.TakeFrame();
    }
    SceneShots scene;
    sdl::InputTranslator input;
};

struct MappingCase {
    const char* name;
    int pointsW, pointsH, pixelsW, pixelsH;
    int x, y; // window points
    float canvasX, canvasY;
    friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }
};

class PointerMapping : public InputTranslatorTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(PointerMapping, PressesLandOnTheCanvasPointUnderThem) {
    const MappingCase& c = GetParam();
    Geometry(c.pointsW, c.pointsH, c.pixelsW, c.pixelsH);
    const FrameInput frame =
        Feed({MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), MouseButton(SDL_MOUSEBUTTONUP, c.x, c.y)});
    ASSERT_EQ(frame.pointer.size(), 2u);
    EXPECT_EQ(frame.pointer[0].kind, PointerEvent::Kind::Press);
    EXPECT_EQ(frame.pointer[1].kind, PointerEvent::Kind::Release);
    for (const PointerEvent& event : frame.pointer) {
        EXPECT_NEAR(event.position.x, c.canvasX, 1.0f);
        EXPECT_NEAR(event.position.y, c.canvasY, 1.0f);
    }
}

// HighDpi: 45 points are 90 of 900 pixels, so 72 of 720 canvas units. BarIsOffCanvas: y 50 is 50
// points above the canvas top at 100, and 50 x 1.6 gives -80, so a press on a bar is reported
// outside the canvas and not clamped to its edge. The case names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Windows, PointerMapping,
    ::testing::Values(MappingCase{"ExactFitCentre", 450, 800, 450, 800, 225, 400, 360, 640},
                      // 900 x 800: the canvas is 450 wide with 225-point bars either side.
                      MappingCase{"PillarboxLeftEdge", 900, 800, 900, 800, 225, 0, 0, 0},
                      MappingCase{"PillarboxBottomRight", 900, 800, 900, 800, 675, 800, 720, 1280},
                      // 450 x 1000: 100-point bars above and below.
                      MappingCase{"LetterboxTop", 450, 1000, 450, 1000, 0, 100, 0, 0},
                      MappingCase{"BarIsOffCanvas", 450, 1000, 450, 1000, 225, 50, 360, -80},
                      // Twice as many pixels as points.
                      MappingCase{"HighDpi", 450, 800, 900, 1600, 45, 80, 72, 128}),
    [](const auto& info) { return std::string(info.param.name); });

// Six events must come down to two. The mouse pair repeats finger 7's touch and would double the
// press, and finger 8 comes and goes while 7 is still held, so its release must not end the press.
// 0.5 x 450 is point 225, or 360 on the canvas; 0.25 x 800 is 200, or 320.
TEST_F(InputTranslatorTest, TouchPressesOnceAndOnlyWithTheFirstFinger) {
    const FrameInput frame = Feed({
        Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
        // What SDL makes of the same touch for mouse-only programs.
        MouseButton(SDL_MOUSEBUTTONDOWN, 225, 200, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
        Finger(SDL_FINGERUP, 8, 0.1f, 0.1f),
        MouseButton(SDL_MOUSEBUTTONUP, 225, 200, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
    });
    ASSERT_EQ(frame.pointer.size(), 2u);
    EXPECT_EQ(frame.pointer[0].kind, PointerEvent::Kind::Press);
    EXPECT_EQ(frame.pointer[1].kind, PointerEvent::Kind::Release);
    EXPECT_NEAR(frame.pointer[0].position.x, 360.0f, 0.5f);
    EXPECT_NEAR(frame.pointer[0].position.y, 320.0f, 0.5f);
}

TEST_F(InputTranslatorTest, EscapeAndTheMobileBackKeyAreTheBackKey) {
    EXPECT_TRUE(Feed({Key(SDL_SCANCODE_ESCAPE)}).backDown);
    EXPECT_TRUE(Feed({Key(SDL_SCANCODE_AC_BACK)}).backDown);
    EXPECT_FALSE(Feed({Key(SDL_SCANCODE_ESCAPE, true)}).backDown) << "a held key is one press";
    EXPECT_FALSE(Feed({}).backDown) << "the back key is down for one frame only";
    // The request is held apart from FrameInput and cleared by reading it. It outlasts the
    // TakeFrame inside Feed, which is why it can still be read after the F12 frame.
    EXPECT_FALSE(input.TakeScreenshotRequest());
    Feed({Key(SDL_SCANCODE_F12)});
    EXPECT_TRUE(input.TakeScreenshotRequest());
    EXPECT_FALSE(input.TakeScreenshotRequest());
}

// The steps share one translator and depend on their order: text input stays on once switched on,
// and a composition begun in one frame still counts in the next.
TEST_F(InputTranslatorTest, TextReachesTheFrameOnlyWhileTextInputIsOn) {
    FrameInput off =
        Feed({Text(SDL_TEXTINPUT, "x"), Key(SDL_SCANCODE_BACKSPACE), Text(SDL_TEXTEDITING, "k")});
    EXPECT_TRUE(off.text.empty());
    EXPECT_FALSE(off.composition.has_value());

    input.SetTextInputActive(true);
    FrameInput typed =
        Feed({Text(SDL_TEXTINPUT, "é"), Key(SDL_SCANCODE_BACKSPACE, true), Key(SDL_SCANCODE_RETURN)});
    ASSERT_EQ(typed.text.size(), 3u);
    EXPECT_EQ(typed.text[0].kind, TextEvent::Kind::Text);
    EXPECT_EQ(typed.text[0].text, "é");
    EXPECT_EQ(typed.text[1].kind, TextEvent::Kind::Backspace) << "held backspace repeats";
    EXPECT_EQ(typed.text[2].kind, TextEvent::Kind::Submit) << "Enter sends the form";
    SDL_Event shiftEnter = Key(SDL_SCANCODE_RETURN);
    shiftEnter.key.keysym.mod = KMOD_LSHIFT;
    FrameInput lines = Feed({shiftEnter, Key(SDL_SCANCODE_TAB)});
    ASSERT_EQ(lines.text.size(), 2u);
    EXPECT_EQ(lines.text[0].text, "\n") << "Shift+Enter breaks the line";
    EXPECT_EQ(lines.text[1].kind, TextEvent::Kind::NextField);

    // While the input method composes, Backspace edits its composition, not the field.
    FrameInput composing = Feed({Text(SDL_TEXTEDITING, "ni"), Key(SDL_SCANCODE_BACKSPACE)});
    EXPECT_TRUE(composing.text.empty());
    EXPECT_EQ(composing.composition, std::optional<std::string>("ni"));
    FrameInput committed = Feed({Text(SDL_TEXTINPUT, "に")});
    ASSERT_EQ(committed.text.size(), 1u);
    EXPECT_EQ(committed.text[0].text, "に");
    EXPECT_EQ(committed.composition, std::optional<std::string>(""));
    // The commit above ended the composition, so Backspace edits the field again. A translator
    // that held on to the old composition would swallow this key.
    EXPECT_EQ(Feed({Key(SDL_SCANCODE_BACKSPACE)}).text.size(), 1u);
}

struct LifeCase {
    const char* name;
    std::vector<SDL_Event> events;
    // True for gone to the background, false for come back, nullopt for no change in this frame.
    std::optional<bool> background;
    bool quit;
    friend void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }
};

class AppLifecycle : public InputTranslatorTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(AppLifecycle, WindowAndAppEventsBecomeBackgroundAndQuit) {
    const FrameInput frame = Feed(GetParam().events);
    EXPECT_EQ(frame.background, GetParam().background);
    EXPECT_EQ(frame.quitRequested, GetParam().quit);
}

// A minimise and a restore in one frame leave only the last state, false. A restore counts only
// after a minimise, hence nullopt for the lone one, while the mobile foreground event gives false
// by itself. Each case gets a fresh fixture, so no minimised state leaks from one into another.
INSTANTIATE_TEST_SUITE_P(
    Events, AppLifecycle,
    ::testing::Values(
        LifeCase{"Minimised", {Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED)}, true, false},
        LifeCase{"MinimisedAndRestored",
                 {Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED),
                  Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED)},
                 false,
                 false},
        LifeCase{"RestoredWithoutMinimising",
                 {Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED)},
                 std::nullopt,
                 false},
        LifeCase{"MobileBackground", {Simple(SDL_APP_WILLENTERBACKGROUND)}, true, false},
        LifeCase{"MobileForeground", {Simple(SDL_APP_DIDENTERFOREGROUND)}, false, false},
        LifeCase{"WindowClosed", {Simple(SDL_QUIT)}, std::nullopt, true},
        LifeCase{"CloseButtonOrAltF4", {Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE)}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Content 1200 high in a viewport 400 high leaves 800 of travel, the divisor in the scroll tests.
// The item covers the content's first 300, so before any scrolling it shows at y 200..500.
void BuildListFixture(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    SceneObject* viewport = engine.CreateObject("Viewport", canvas);
    viewport->Layout() = RectTransform::Box({0.5f, 0.0f}, {600, 400}, {0, 400}); // y 200..600
    viewport->AddComponent<Image>();
    SceneObject* content = engine.CreateObject("Content", viewport);
    content->Layout() = {{0, 0}, {1, 0}, {0, 0}, {0, 1200}};
    SceneObject* item = engine.CreateObject("Item", content);
    item->Layout() = {{0, 0}, {1, 0}, {0, 0}, {0, 300}};
    item->AddComponent<Image>();
    item->AddComponent<Button>();
    viewport->AddComponent<ScrollView>()->content = content;
    // Over the lower part of the screen, away from the list.
    SceneObject* panel = engine.CreateObject("Panel", canvas);
    // A child of the canvas, not of the viewport, and created after it: the pointer meets the
    // panel first, and no ScrollView is among its parents to take the wheel.
    panel->Layout() = RectTransform::Box({0.5f, 0.0f}, {600, 200}, {0, 500}); // y 400..600, over the list
    panel->AddComponent<Image>();
}

class ScrollInput : public ::testing::Test {
protected:
    ScrollInput() : scene(BuildListFixture) {
        input.SetGeometry(sdl::CanvasMapping(720, 1280), 720, 1280, 720, 1280);
        view = scene.Find("Viewport").GetComponent<ScrollView>();
        scene.Find("Item").GetComponent<Button>()->AddListener([this] { ++clicks; });
    }
    // Unlike Feed, this also steps the engine, once for the whole list, so a full press, drag and
    // release is handled within a single frame.
    void Run(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            input.Handle(e, scene.GetEngine());
        }
        scene.GetEngine().Step(input.TakeFrame());
    }
    SceneShots scene;
    sdl::InputTranslator input;
    ScrollView* view = nullptr;
    int clicks = 0;
};

TEST_F(ScrollInput, ATapOnAListItemClicksIt) {
    Run({MouseButton(SDL_MOUSEBUTTONDOWN, 360, 300), MouseMotion(360, 305),
         MouseButton(SDL_MOUSEBUTTONUP, 360, 305)});
    EXPECT_EQ(clicks, 1) << "a wobble under the drag threshold is still a tap";
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, 1.0f);
}

TEST_F(ScrollInput, DraggingScrollsTheListAndIsNotATap) {
    std::vector<SDL_Event> drag{MouseButton(SDL_MOUSEBUTTONDOWN, 360, 380)};
    for (int step = 1; step <= 10; ++step) {
        // The moves run from y 370 to 280. The first, 10 pixels, is under the threshold and
        // scrolls nothing; the second passes it at 20, and from there nine moves of 10 give 1 -
        // 90/800 = 0.8875. The release repeats the last point, so it adds no travel.
        drag.push_back(MouseMotion(360, 380 - 10 * step));
    }
    drag.push_back(MouseButton(SDL_MOUSEBUTTONUP, 360, 280));
    Run(drag);
    // 100 pixels dragged, the first 12 spent deciding it was a drag (whole 10-pixel steps: 10 + 10),
    // the other 90 scroll 800 pixels of travel.
    EXPECT_NEAR(view->verticalNormalizedPosition, 1.0f - 90.0f / 800.0f, 1e-4f);
    EXPECT_EQ(clicks, 0) << "the press began on the item, but a drag is not a tap";
}

TEST_F(ScrollInput, TheWheelScrollsOnlyTheListUnderTheMouse) {
    SDL_Event wheel{};
    // No pointer position is set on the wheel event, so the list is found from the mouse move sent
    // before it. y and preciseY are set to agree; -1 is a turn towards the user, which lowers the
    // position from 1, the top.
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    Run({MouseMotion(360, 300), wheel});
    EXPECT_NEAR(view->verticalNormalizedPosition, 1.0f - sdl::InputTranslator::kWheelStep / 800.0f, 1e-4f);

    // Over the panel that covers the list's lower half, and off the list entirely.
    const float before = view->verticalNormalizedPosition;
    Run({MouseMotion(360, 500), wheel});
    Run({MouseMotion(360, 900), wheel});
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, before);
}

} // namespace
} // namespace pellmoor::test
