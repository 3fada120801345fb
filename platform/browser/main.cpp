// pellmoor in a page: the page script (page/page.js) turns the address's query into a command line,
// writes the stored files back and starts this; the game then runs on the browser's animation
// frames, or, with ?driver, only through window.pellmoorDriver(line).
#include "app/CommandLine.h"
#include "app/StandIns.h"
#include "engine/core/Engine.h"
#include "engine/driver/Driver.h"
#include "engine/io/Settings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/content/Content.h"
#include "platform/browser/FetchPictureDownloader.h"
#include "platform/browser/FetchRemoteConfig.h"
#include "platform/browser/PageKeyboard.h"
#include "platform/browser/PageServices.h"
#include "platform/links/UrlOpener.h"
#include "platform/sdl/render/SdlPictureDecoder.h"
#include "platform/sdl/window/GameWindow.h"

#include <SDL.h>
#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <random>

using namespace pellmoor;
using namespace pellmoor::browser;

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

EM_JS(int, pellmoor_page_driver_mode, (), { return Module.pellmoorPage.driverMode ? 1 : 0; });
EM_JS(void, pellmoor_page_ended, (int code), { Module.pellmoorPage.ended(code); });
// How long each frame's work took, for the benchmarks (bench/web.mjs); the first one marks when the
// game first showed.
EM_JS(void, pellmoor_page_frame, (double milliseconds), { Module.pellmoorPage.frameDone(milliseconds); });

EngineOptions EngineOptionsFor(const LaunchOptions& options) {
    EngineOptions engineOptions;
    engineOptions.dataDir = kDataDir;
    engineOptions.seed = options.seedGiven ? options.seed : std::random_device{}();
    return engineOptions;
}

FetchRemoteConfigOptions RemoteOptionsFor(const LaunchOptions& options, Engine& engine) {
    FetchRemoteConfigOptions remote;
    remote.client.source = options.remoteConfig.empty() ? "none" : options.remoteConfig;
    remote.client.calls = &engine.ServiceCalls();
    remote.client.log = &engine.GetLog();
    return remote;
}

sdl::WindowOptions WindowOptionsFor(bool driverMode) {
    sdl::WindowOptions window;
    window.contentDir = kContentDir;
    window.screenshotDir = kDataDir;
    // Kept by the page in the browser's own storage, apart from the settings (page/page.js).
    window.pictureDir = "/pictures";
    // The page's canvas sets the size; these are only where SDL starts from.
    window.width = 390;
    window.height = 844;
    window.pacing = driverMode ? sdl::FramePacing::Fixed : sdl::FramePacing::Host;
    // The clips are 22050 Hz mono: mixed as they are, the music needs no resampling as the game
    // starts, and the browser's own rate is reached buffer by buffer as it plays.
    window.audioFormat = {22050, 1, true};
    // Opening the browser's sound output costs the launch tens of milliseconds, and a page plays
    // nothing before the first touch anyway.
    window.audioOpening = sdl::DeviceOpening::Later;
    // The page runs baseline code at first and uploads every texture: the vote's frame, which
    // shows the result's badge, buttons and pictures, made them all itself.
    window.warmHidden = true;
    return window;
}

// Everything the desktop's main keeps on its stack, kept here until the game quits: a page's main
// returns to the browser while the game goes on. Members go in the reverse order of these lines.
class BrowserGame final : public DriverHost {
public:
    // `content` may be an outline (LoadContentOutline): its question lists are read in the frames
    // that follow the first (ReadQuestions).
    BrowserGame(const LaunchOptions& options, GameContent content, bool outline,
                const PlatformSettingsResult& platform, bool driverMode)
        : m_DriverMode(driverMode), m_Stored(kDataDir), m_Content(std::move(content)),
          m_QuestionsRead(outline ? 0 : m_Content.categories.size()), m_Engine(EngineOptionsFor(options)),
          m_RemoteConfig(RemoteOptionsFor(options, m_Engine)), m_UrlOpener(m_Engine, OpenInNewTab),
          m_Clipboard(m_Engine.GetLog()), m_StandIns(m_Engine, platform, options.deviceLanguage,
                                                     ParseLocalDateTime(options.clock), m_Clipboard),
          // A driven page shares through the in-game sheet, so what a script sees does not depend on
          // the browser it runs in.
          m_Share(m_Engine, m_StandIns.shareSheet, !driverMode), m_Pictures(PictureOptionsFor(options)),
          m_Window(m_Engine, WindowOptionsFor(driverMode)), m_Driver(m_Engine, *this) {
        RegisterGame(m_Engine, m_Content);
        m_Engine.Provide<RemoteConfigService>(&m_RemoteConfig);
        m_Engine.Provide<UrlOpener>(&m_UrlOpener);
        m_Engine.Provide<ShareSheet>(&m_Share);
        m_Engine.Provide<PictureDownloader>(&m_Pictures);
    }

    ~BrowserGame() override {
        m_Engine.Shutdown();
        // What the game stores on its way out is kept too.
        SyncStorage();
    }

    std::optional<std::string> Open() { return m_Window.Open(); }
    bool Start(const LaunchOptions& options) {
        return m_Engine.StartWithScene(options.startScene.value_or(FirstSceneIndex()));
    }
    bool DriverMode() const { return m_DriverMode; }
    // Also when a question list turned out faulty, which ends the game as a faulty launch does.
    bool HasQuit() const { return m_Engine.HasQuit() || !m_ContentFault.empty(); }
    const std::string& ContentFault() const { return m_ContentFault; }

    // One frame with what the page's keyboard typed since the last, then what follows a frame.
    void RunFrame(const FrameInput& input) override {
        FrameInput merged = input;
        m_Keyboard.TakeInto(merged);
        ReadQuestions(merged);
        if (!m_ContentFault.empty()) {
            return;
        }
        m_Window.RunFrame(merged);
        m_Keyboard.AfterFrame(m_Engine, m_Window);
        SyncStorage();
    }
    std::optional<std::string> Screenshot(const std::string& path) override { return m_Window.SavePng(path); }

    std::string Drive(std::string_view line) { return Driver::Serialize(m_Driver.Execute(line)); }
    bool DriverFinished() const { return m_Driver.Finished(); }

    PageKeyboard& Keyboard() { return m_Keyboard; }
    bool FieldAt(float x, float y) {
        const HitResult hit = m_Engine.Ui().HitTest(m_Window.WindowToCanvas({x, y}));
        const InputField* field = hit.handler != nullptr ? hit.handler->GetComponent<InputField>() : nullptr;
        return field != nullptr && field->interactable;
    }
    void SyncStorage() { m_Stored.Sync(m_Engine.GetLog(), m_Engine.GetSettings().FileChanges()); }

private:
    // The deck's lists are most of the content's reading, and no first screen shows a question: one
    // category a frame from the third frame on (the second opens the sound), which fits in a frame
    // even on a slow phone, and whatever is left before any frame that a press, a key or typed text
    // reaches, since that is the only way to the questions.
    void ReadQuestions(const FrameInput& input) {
        std::vector<CategoryContent>& categories = m_Content.categories;
        const std::size_t frame = m_Frames++;
        if (m_QuestionsRead >= categories.size()) {
            return;
        }
        const bool pressed = !input.pointer.empty() || !input.text.empty() || input.backDown ||
                             SDL_HasEvents(SDL_KEYDOWN, SDL_TEXTINPUT) || SDL_HasEvent(SDL_MOUSEBUTTONDOWN) ||
                             SDL_HasEvent(SDL_FINGERDOWN);
        if (!pressed && frame < 2) {
            return;
        }
        do {
            m_ContentFault = LoadCategoryQuestions(kContentDir, categories[m_QuestionsRead++]);
        } while (pressed && m_ContentFault.empty() && m_QuestionsRead < categories.size());
    }

    FetchPictureDownloaderOptions PictureOptionsFor(const LaunchOptions& options) {
        FetchPictureDownloaderOptions pictures;
        pictures.baseUrl = options.remoteConfig == "none" ? std::string() : options.remoteConfig;
        pictures.limits.decoder = &m_Decoder;
        pictures.calls = &m_Engine.ServiceCalls();
        return pictures;
    }

    bool m_DriverMode;
    StoredFolder m_Stored;
    GameContent m_Content;
    std::size_t m_QuestionsRead; // categories whose lists are in
    std::size_t m_Frames = 0;
    std::string m_ContentFault;
    Engine m_Engine;
    FetchRemoteConfig m_RemoteConfig;
    RecordingUrlOpener m_UrlOpener;
    PageClipboard m_Clipboard;
    StandIns m_StandIns;
    PageShareSheet m_Share;
    const sdl::SdlPictureDecoder m_Decoder;
    FetchPictureDownloader m_Pictures;
    sdl::GameWindow m_Window;
    PageKeyboard m_Keyboard;
    Driver m_Driver;
};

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
    ContentResult content = outline ? LoadContentOutline(kContentDir) : LoadContent(kContentDir);
    if (!content.error.empty()) {
        return Fail(content.error, 2);
    }
    const PlatformSettingsResult platform = LoadLaunchPlatform(options.platformFile, kContentDir);
    if (!platform.error.empty()) {
        return Fail(platform.error, 2);
    }
    // The page's canvas, sized by the page; SDL keeps the keyboard for the whole page but leaves
    // the page's own text input alone (page.js stops its keys).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL stops batching when a driver is named, in case the program calls GL itself between its
    // draws; this one never does. Batched, a frame's draws reach WebGL as one vertex upload and
    // only the state changes they need, instead of an upload and a full state set per draw.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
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
