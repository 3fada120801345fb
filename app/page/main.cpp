// pellmoor in a page: the page script (app/page/site/page.js) turns the address's query into a
// command line, writes the stored files back and starts this; the game then runs on the browser's
// animation frames, or, with ?driver, only through window.pellmoorDriver(line).
#include "app/launch/CommandLine.h"
#include "app/launch/StandIns.h"
#include "app/page/BrowserGame.h"
#include "engine/core/FrameInput.h"
#include "game/content/Content.h"
#include "platform/browser/PageEvents.h"

#include <cstdio>
#include <emscripten.h>
#include <string>

using namespace pellmoor;

namespace {

EM_JS(int, pellmoor_page_driver_mode, (), { return Module.pellmoorPage.driverMode ? 1 : 0; });
EM_JS(void, pellmoor_page_ended, (int code), { Module.pellmoorPage.ended(code); });
// How long each frame's work took, for the benchmarks (bench/web.mjs); the first one marks when the
// game first showed.
EM_JS(void, pellmoor_page_frame, (double milliseconds), { Module.pellmoorPage.frameDone(milliseconds); });

BrowserGame* g_Game = nullptr;

void End() {
    if (g_Game == nullptr) {
        return;
    }
    if (!g_Game->DriverMode()) {
        emscripten_cancel_main_loop();
    }
    const std::string fault = g_Game->ContentFault();
    // Settings written while the game shuts down are stored before the page hears it ended.
    delete g_Game;
    g_Game = nullptr;
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    pellmoor_page_ended(fault.empty() ? 0 : 2);
}

void Frame() {
    if (g_Game == nullptr) {
        return;
    }
    const double start = emscripten_get_now();
    g_Game->RunFrame({});
    pellmoor_page_frame(emscripten_get_now() - start);
    if (g_Game->HasQuit()) {
        End();
    }
}

int Fail(const std::string& why, int code) {
    std::fprintf(stderr, "%s\n", why.c_str());
    pellmoor_page_ended(code);
    return code;
}

} // namespace

extern "C" {

// One automation command in, its JSON answer out (docs/driver.md), for window.pellmoorDriver.
EMSCRIPTEN_KEEPALIVE const char* pellmoor_driver(const char* line) {
    static std::string answer;
    if (g_Game == nullptr) {
        answer = R"({"ok":false,"error":"the game is not running"})";
        return answer.c_str();
    }
    answer = g_Game->Drive(line != nullptr ? line : "");
    if (g_Game->DriverFinished() || g_Game->HasQuit()) {
        End();
    }
    return answer.c_str();
}

// Whether a text field is under a point of the canvas element (CSS pixels from its corner): the
// page focuses its own text input inside the touch itself, which phones require to show a keyboard.
EMSCRIPTEN_KEEPALIVE int pellmoor_field_at(float x, float y) {
    return g_Game != nullptr && g_Game->FieldAt(x, y) ? 1 : 0;
}

// What the phone's keyboard typed: text, or a number of code points taken back.
EMSCRIPTEN_KEEPALIVE void pellmoor_typed(const char* text, int backspaces) {
    if (g_Game != nullptr) {
        g_Game->Keyboard().Typed(text != nullptr ? text : "", backspaces);
    }
}

// The back key pressed while the page's text input had the keyboard.
EMSCRIPTEN_KEEPALIVE void pellmoor_back() {
    if (g_Game != nullptr) {
        g_Game->Keyboard().Back();
    }
}

// The page went out of sight: a player sees the app go to the background at once, and what the
// game stores on the way is kept before the tab may be closed. Coming back arrives as SDL's own
// event with the next frame.
EMSCRIPTEN_KEEPALIVE void pellmoor_hidden() {
    if (g_Game == nullptr) {
        return;
    }
    if (!g_Game->DriverMode()) {
        FrameInput input;
        input.background = true;
        g_Game->RunFrame(input);
    }
    g_Game->SyncStorage();
}

} // extern "C"

int main(int argc, char** argv) {
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return Fail("pellmoor: " + parsed.error, 2);
    }
    const LaunchOptions& options = parsed.options;
    // The first frame needs the deck's outline only, unless the launch starts further in.
    const bool outline = !options.startScene.has_value();
    ContentResult content = outline ? LoadContentOutline(kPageContentDir) : LoadContent(kPageContentDir);
    if (!content.error.empty()) {
        return Fail(content.error, 2);
    }
    const PlatformSettingsResult platform = LoadLaunchPlatform(options.platformFile, kPageContentDir);
    if (!platform.error.empty()) {
        return Fail(platform.error, 2);
    }
    browser::UsePageRenderer();
    const bool driverMode = pellmoor_page_driver_mode() != 0;
    g_Game = new BrowserGame(options, std::move(*content.content), outline, platform, driverMode);
    if (auto error = g_Game->Open()) {
        delete g_Game;
        g_Game = nullptr;
        return Fail("pellmoor: " + *error, 1);
    }
    if (!g_Game->Start(options)) {
        delete g_Game;
        g_Game = nullptr;
        return Fail("pellmoor: the first scene could not be loaded", 2);
    }
    // A damaged copy set aside at start is kept aside in storage too, before the first frame.
    g_Game->SyncStorage();
    if (!driverMode) {
        // At the display's rate; the window measures each frame's time itself.
        emscripten_set_main_loop(Frame, 0, 0);
        // The first frame is drawn now, not at the display's next refresh.
        Frame();
    }
    return 0;
}
