// Test labels: display threads
// The real window under a display (Xvfb in the test run): SDL events pushed into its queue go through
// the same path as a player's clicks and keys. Skipped where there is no DISPLAY. In process the
// window uses SDL's software renderer so the sanitizer build sees only this project's memory; the
// program run at the end takes whatever renderer the display offers.
#include "platform/sdl/window/GameWindow.h"

#include "engine/io/Log.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/platform/sdl/window/X11Keys.h"
#include "tests/support/DemoScene.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace pellmoor::test {
namespace {

// Returns true only for a non-empty DISPLAY. getenv gives null when the variable is unset, so the
// null test has to come before the first character is read.
bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

// Adds to the demo scene an input field that the typing tests click and type into. The base scene
// is built first because the field is parented to its Canvas object, which is looked up by name.
void BuildDemoWithField(Engine& engine) {
    BuildDemoScene(engine);
    SceneObject* field = engine.CreateObject("Field", engine.FindAllNamed("Canvas").at(0));
    field->Layout() = RectTransform::Box({0.5f, 0.0f}, {520, 90}, {0, 80});
    field->AddComponent<Image>()->color = Color::Hex(0x2A3366);
    auto* input = field->AddComponent<InputField>();
    // The typing test depends on this limit: of "héllo wörld", 11 code points long, the first five
    // are kept.
    input->characterLimit = 5;
    input->placeholder = "Name";
}

// Gives each test its own temporary directory, engine and open window. The helpers only queue
// events or look things up, so a test sees no effect until it calls RunFrame.
class GameWindowTest : public ::testing::Test {
protected:
    // The scene is registered before it is started, and the window is open before the engine
    // starts. Any failed ASSERT here, like the skip, keeps the test body from running.
    void SetUp() override {
        if (!SoftwareWindowReady()) {
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        }
        engine = MakeEngine(dir.Path());
        engine->RegisterScene(0, "Demo", BuildDemoWithField);
        sdl::WindowOptions options;
        options.contentDir = kContentDir;
        options.screenshotDir = dir.Path();
        window = std::make_unique<sdl::GameWindow>(*engine, options);
        const auto error = window->Open();
        ASSERT_FALSE(error.has_value()) << *error;
        ASSERT_TRUE(engine->StartWithScene(0));
        ASSERT_TRUE(window->RunFrame());
    }
    // The window was built on a reference to the engine, so it is destroyed first. This also runs
    // after a skipped SetUp, where both pointers are still empty and reset does nothing.
    void TearDown() override {
        window.reset();
        engine.reset();
    }

    // Finds the SDL window by trying ids from 1 upwards, as 0 is never a valid id. Earlier windows
    // in the same process may have used up the low ids, so 1 is not assumed. Returns null when no
    // id up to 63 names a window.
    SDL_Window* Window() const {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) {
                return w;
            }
        }
        return nullptr;
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so a dropped event fails the test too. The ASSERT leaves only this helper,
    // not the test that called it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Takes a point in canvas units, maps it to window pixels and queues a left press followed by
    // a release at the same spot.
    void Click(Vec2 canvas) {
        const Vec2 at = window->CanvasToWindow(canvas);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            Push(e);
        }
    }
    // Queues a key press with no release after it. The key symbol is looked up from the scancode
    // in the current keyboard layout.
    void PushKey(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
    }
    // Copies the text into the event's fixed array, cutting it off if it does not fit; SDL2 allows
    // 32 bytes with the terminator. "héllo wörld" is 13 bytes in UTF-8, so it goes in whole.
    void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Push(e);
    }
    // The rectangle is in canvas units, which is what Click expects.
    RectF RectOf(const char* name) {
        return engine->Ui().WorldRect(*engine->FindAllNamed(name).at(0)).value();
    }

    // Members are destroyed in reverse order, so the directory outlasts the engine and the window
    // that were given its path.
    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<sdl::GameWindow> window;
};

TEST_F(GameWindowTest, OpensAPortraitWindowShowingTheCanvasLetterboxed) {
    SDL_Window* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Pellmoor");
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, 450);
    EXPECT_EQ(height, 800);
    EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE, 0u);

    const auto fitted = window->RunFrameAndCapture();
    ASSERT_TRUE(fitted.has_value());
    // At 450 x 800 the 720 x 1280 canvas scales by 0.625 both ways and leaves no bars, so (200,
    // 500) lands at about (125, 312).
    const Vec2 card = window->CanvasToWindow({200, 500});
    EXPECT_TRUE(Near(fitted->At(static_cast<int>(card.x), static_cast<int>(card.y)), kRed));
    // Counted after frames have already been drawn, so the textures a first drawing needs are not
    // held against the steady ones.
    const size_t textures = window->TexturesCreated();
    for (int i = 0; i < 5; ++i) {
        window->RunFrame();
    }
    EXPECT_EQ(window->TexturesCreated(), textures) << "a steady screen makes no texture per frame";

    // Wider than the portrait shape: bars at the sides, the canvas centred between them.
    SDL_SetWindowSize(w, 650, 800);
    SDL_PumpEvents();
    // Lets the window take in the new size before the captured frame.
    window->RunFrame();
    const auto wide = window->RunFrameAndCapture();
    ASSERT_TRUE(wide.has_value());
    // The fixed pixel positions below hold only at this width. The canvas stays 450 wide, leaving
    // 200 pixels, 100 on each side: x = 20 and x = 630 are in the bars, and x = 110 is just inside
    // the canvas.
    ASSERT_EQ(wide->width, 650);
    EXPECT_TRUE(Near(wide->At(20, 400), sdl::kLetterboxColor, 1)) << Describe(wide->At(20, 400));
    EXPECT_TRUE(Near(wide->At(630, 400), sdl::kLetterboxColor, 1));
    EXPECT_TRUE(Near(wide->At(110, 10), kNavy));
    const Vec2 moved = window->CanvasToWindow({200, 500});
    // The left bar of 100 plus 200 x 0.625 = 125 gives 225, with a pixel allowed for rounding.
    EXPECT_NEAR(moved.x, 100 + 200 * 450.0f / 720.0f, 1.0f);
    EXPECT_TRUE(Near(wide->At(static_cast<int>(moved.x), static_cast<int>(moved.y)), kRed));
}

TEST_F(GameWindowTest, AClickRunsTheButtonUnderIt) {
    Click(RectOf("ButtonB").Center());
    ASSERT_TRUE(window->RunFrame());
    EXPECT_EQ(engine->FindAllNamed("Message").at(0)->GetComponent<Label>()->text, "B pressed");
}

TEST_F(GameWindowTest, TypingReachesTheFocusedFieldOnly) {
    auto* field = engine->FindAllNamed("Field").at(0)->GetComponent<InputField>();
    // Sent before any field has the focus, so the text has to be dropped, not kept for the field
    // focused later.
    PushText("ignored");
    window->RunFrame();
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(SDL_IsTextInputActive());

    Click(RectOf("Field").Center());
    window->RunFrame();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());
    PushText("héllo wörld");
    window->RunFrame();
    EXPECT_EQ(field->Text(), "héllo") << "the limit counts code points";
    PushKey(SDL_SCANCODE_BACKSPACE);
    window->RunFrame();
    EXPECT_EQ(field->Text(), "héll");

    // A click away from the field takes its focus, and SDL's text input has to stop with it.
    Click({360, 1250});
    window->RunFrame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// The X input method opens when a field first wants the keyboard, not with the window; keys then
// compose through it as a player's do, a dead key with the letter after it.
TEST_F(GameWindowTest, ADeadKeyComposesOnceAFieldWantsTheKeyboard) {
    X11Keys keys(Window());
    if (!keys.Ready()) {
        GTEST_SKIP() << "not on X11";
    }
    const int acute = keys.BorrowKeyFor("dead_acute");
    ASSERT_NE(acute, 0) << "no free keycode on the display";
    auto* field = engine->FindAllNamed("Field").at(0)->GetComponent<InputField>();
    Click(RectOf("Field").Center());
    window->RunFrame();
    // Composing needs text input to be on already, so the keys are tapped only after this holds.
    ASSERT_TRUE(SDL_IsTextInputActive());

    keys.Tap(acute);
    keys.Tap(keys.CodeOf("e"));
    keys.Tap(keys.CodeOf("a"));
    // The taps are not pushed into SDL's queue directly, so the frame they arrive in is not known.
    // "éa" is 3 bytes, two for é and one for a; waiting for 3 avoids stopping at é alone. If the
    // text never gets there, the loop ends after 120 frames and the check below fails.
    for (int frame = 0; frame < 120 && field->Text().size() < 3; ++frame) {
        window->RunFrame();
    }
    EXPECT_EQ(field->Text(), "éa");
}

TEST_F(GameWindowTest, F12WritesTheCanvasAsAPicture) {
    PushKey(SDL_SCANCODE_F12);
    window->RunFrame();
    std::string written;
    // The window picks the file's name, so the picture is found by its extension in a directory
    // that belongs to this test alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".png") {
            written = entry.path().string();
        }
    }
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(engine->GetLog().Contains("Screenshot written to " + written));
    const auto picture = sdl::LoadPng(written);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 720) << "the canvas at design size, whatever the window's size";
    EXPECT_EQ(picture->height, 1280);
    EXPECT_TRUE(Near(picture->At(200, 500), kRed));
}

TEST_F(GameWindowTest, MinimisingIsTheBackgroundAndClosingQuitsThroughAppQuit) {
    // The recorder writes into this local list through a raw pointer. The checks in this body are
    // EXPECTs, so a failed one still goes on to the last line, where the pointer is cleared.
    std::vector<std::string> journal;
    SceneObject* watcher = engine->CreateObject("Watcher");
    auto* recorder = watcher->AddComponent<Recorder>();
    recorder->id = "w";
    recorder->journal = &journal;

    // The events are made by hand, so the test does not need a window manager that can really
    // minimise.
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimised);
    window->RunFrame();
    EXPECT_TRUE(engine->InBackground());
    SDL_Event restored = minimised;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(restored);
    window->RunFrame();
    EXPECT_FALSE(engine->InBackground());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // RunFrame returns false in the very frame that handles the quit.
    EXPECT_FALSE(window->RunFrame());
    EXPECT_TRUE(engine->HasQuit());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "w:quit"), journal.end());
    // Once the engine has quit, Run returns at once with exit code 0.
    EXPECT_EQ(window->Run(), 0);
    recorder->journal = nullptr; // the engine's teardown outlives this list
}

TEST(GameWindowProgram, RunsFramesInAWindowAndExitsCleanly) {
    if (!HasDisplay()) {
        GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    TempDir dir;
    const std::string errors = dir.Path() + "/stderr.txt";
    // The display's own renderer this time (GL through Mesa under Xvfb). Mesa's driver loses memory of
    // its own at exit, which a sanitizer build would report, so leak checking is off for this child.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The caller's sanitizer options come first and the leak setting last, so that it wins if both
    // set it. The dummy audio driver needs no sound device, and stderr goes to a file that is read
    // back below.
    const std::string command = "SDL_AUDIODRIVER=dummy PELLMOOR_LAUNCH_TIMELINE=1 ASAN_OPTIONS='" +
                                std::string(asan ? asan : "") +
                                ":detect_leaks=0' '" PELLMOOR_BINARY "' --frames 30 --data '" + dir.Path() +
                                "' --content '" + kContentDir + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream log;
    log << in.rdbuf();
    // The exit code can be read from the status only if the process exited normally, so this check
    // comes first and stops the test.
    ASSERT_TRUE(WIFEXITED(status)) << log.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << log.str();
    EXPECT_NE(log.str().find("Window 450x800"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("not built yet"), std::string::npos);
    // The benchmark's launch timeline: every step once, in launch order, the first frame's only once
    // in thirty frames.
    std::vector<std::string> steps;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("launch-step name=", 0) == 0) {
            // The prefix is 17 characters long and the name runs to the next space: in
            // "launch-step name=main " the space is at 21, so 4 characters are taken. With no
            // space after the name, the length is huge and substr stops at the end of the line.
            steps.push_back(line.substr(17, line.find(' ', 17) - 17));
        }
    }
    // The whole list is compared, so a step that is added, renamed or moved in the launch has to
    // be changed here too.
    const std::vector<std::string> expected = {"main",
                                               "display",
                                               "content",
                                               "services",
                                               "window",
                                               "renderer",
                                               "fonts",
                                               "audio",
                                               "first-scene",
                                               "first-frame-logic",
                                               "first-frame-drawn",
                                               "first-frame-presented"};
    EXPECT_EQ(steps, expected) << log.str();
}

} // namespace
} // namespace pellmoor::test
