// The window front end of GameWindow.h: opening, the per-frame loop, text input, F12.
// Dependencies: SDL2 video and events, the font lookup (started early, beside SDL); the renderer, audio
// and input parts of this folder.
// Sections: screenshots' names; Open (video, window, renderer, caches, audio, the render hook);
// geometry and text input; the frame (events, injected input, stepping, pacing); screenshots and
// canvas mapping. The display's start-up is DisplayStartup.cpp's.
#include "platform/sdl/window/GameWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/LaunchTimeline.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/audio/MixerLibrary.h"
#include "platform/sdl/audio/SdlAudioBackend.h"
#include "platform/sdl/render/FrameSignature.h"
#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "platform/sdl/render/SoftwareCanvas.h"
#include "platform/sdl/text/FontLookup.h"
#include "platform/sdl/window/DisplayStartup.h"
#include "platform/sdl/window/FramePacer.h"
#include "platform/sdl/window/InputTranslator.h"

#include <SDL.h>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

namespace pellmoor::sdl {

namespace {
std::string ScreenshotName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::filesystem::path path = dir / ("pellmoor-" + std::string(stamp) + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = dir / ("pellmoor-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path.string();
}
} // namespace

struct GameWindow::State {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    bool vsync = false;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<SoftwareCanvas> screenshots;
    std::unique_ptr<FramePacer> pacer;
    InputTranslator input;
    CanvasMapping mapping;
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
    bool hidden = false;
    bool presented = false;
    // What the window shows, and whether it must be painted again whatever the scene holds (the
    // first frame, an exposed, resized or restored window, lost textures).
    std::uint64_t shownSignature = 0;
    bool redrawNeeded = true;
    FrameWalk walk; // this frame's visible objects, from the signature to the draw
    std::uint64_t framesPresented = 0;
    int warmPause = 0; // still frames left before hidden objects are looked at again
    bool textInput = false;
    bool capture = false;
    std::optional<PixelImage> captured;
    SDL_Rect textRect{0, 0, 0, 0};
    std::uint64_t frames = 0;
    SdlAudioBackend* audio = nullptr; // owned by the engine

    ~State() {
        // Textures before their renderers, and everything before SDL may be shut down below.
        screenshots.reset();
        scene.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            QuitWindowVideo();
        }
    }
};

GameWindow::GameWindow(Engine& engine, WindowOptions options)
    : m_Engine(engine), m_Options(std::move(options)), m_State(std::make_unique<State>()) {}

GameWindow::~GameWindow() {
    if (m_State->textInput) {
        SDL_StopTextInput();
    }
}

std::optional<std::string> GameWindow::Open() {
    State& s = *m_State;
    PrepareWindowVideo();
    LoadMixerAhead();
    LoadMediaAhead();
    // Fontconfig reads its whole configuration and font cache on first use, for about as long as SDL
    // takes to reach the display and open its input method; both happen at once, and the renderer's
    // font lookup below finds fontconfig ready. Waited for when it goes out of scope, on every return.
    FontLookupWarmUp fontLookup;
    if (auto error = StartWindowVideo()) {
        return error;
    }
    s.videoStarted = true;
    // SDL starts with text input on; the keyboard only types while a field is focused. Stopped before
    // the window exists, so the X input method (the locale's compose table, read on opening) opens
    // only when a field first wants it.
    SDL_StopTextInput();
    const char* video = SDL_GetCurrentVideoDriver();
    const std::string videoDriver = video != nullptr ? video : "";
    // With no display SDL settles for a driver that shows nothing; a player would see no window and
    // a game running blind, so unless someone asked for that driver it is an error.
    if ((videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev") &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return "no display to open a window on (video driver \"" + videoDriver + "\")";
    }
    s.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_Options.width,
                                m_Options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | WindowFlagsForRenderer());
    if (s.window == nullptr) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    SDL_SetWindowMinimumSize(s.window, 180, 320);
    MarkLaunchStep("window");
    s.renderer = CreateWindowRenderer(s.window, s.rendererName);
    if (s.renderer == nullptr) {
        return std::string("cannot create a renderer: ") + SDL_GetError();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    // The software renderer presents by copying to the window, which never waits for the display.
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && SDL_strcmp(info.name, "software") != 0;
    s.pacer = std::make_unique<FramePacer>(s.vsync);
    MarkLaunchStep("renderer");
    fontLookup.Wait();
    MarkLaunchStep("fonts");
    s.scene = std::make_unique<SceneRenderer>(s.renderer, m_Options.contentDir, m_Engine.GetLog());
    // The software renderer draws into the window's own surface, which keeps its pixels from one
    // frame to the next; a GPU's buffers are swapped and come back undefined.
    s.scene->SetDamageRepaint(m_Options.damageRepaint && SDL_strcmp(info.name, "software") == 0);
    s.scene->KeepLargePicturesIn(m_Options.pictureDir);
    s.screenshots = std::make_unique<SoftwareCanvas>(m_Options.contentDir);
    RefreshGeometry();

    auto audio = std::make_unique<SdlAudioBackend>(m_Options.contentDir + "/audio", m_Engine.GetLog(),
                                                   m_Options.acceptDummyAudio, m_Options.audioFormat,
                                                   m_Options.audioOpening);
    s.audio = audio.get();
    if (m_Options.endsWithProcess) {
        audio->LeaveDriverToProcessExit();
    }
    m_Engine.SetAudioBackend(std::move(audio));
    MarkLaunchStep("audio");

    int pixelsW = 0;
    int pixelsH = 0;
    SDL_GetRendererOutputSize(s.renderer, &pixelsW, &pixelsH);
    m_Engine.GetLog().Info("Window " + std::to_string(m_Options.width) + "x" +
                           std::to_string(m_Options.height) + " (" + std::to_string(pixelsW) + "x" +
                           std::to_string(pixelsH) + " pixels) on " + videoDriver + ", renderer " +
                           s.rendererName + (s.vsync ? " with vsync" : " without vsync"));
    return std::nullopt;
}

void GameWindow::DrawAndPresent() {
    State& st = *m_State;
    if (st.hidden) {
        return;
    }
    // A frame that would draw what the window already shows is not drawn: a still screen costs
    // one walk of its objects instead of a repaint, sixty times a second.
    const std::uint64_t signature = FrameSignature(m_Engine, st.mapping, &st.walk);
    if (!st.capture && !st.redrawNeeded && signature == st.shownSignature) {
        if (m_Options.warmHidden) {
            WarmWhileStill();
        }
        return;
    }
    const bool first = st.framesPresented == 0;
    if (first) {
        MarkLaunchStep("first-frame-logic");
    }
    if (st.redrawNeeded) {
        st.scene->Invalidate();
    }
    st.scene->Draw(m_Engine, st.mapping, &st.walk);
    if (first) {
        MarkLaunchStep("first-frame-drawn");
    }
    if (st.capture) {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(st.renderer, &w, &h);
        PixelImage image;
        image.width = w;
        image.height = h;
        image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (SDL_RenderReadPixels(st.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) ==
            0) {
            st.captured = std::move(image);
        }
    }
    SDL_RenderPresent(st.renderer);
    st.presented = true;
    st.shownSignature = signature;
    st.redrawNeeded = false;
    ++st.framesPresented;
    if (first) {
        MarkLaunchStep("first-frame-presented");
    }
}

void GameWindow::RefreshGeometry() {
    State& s = *m_State;
    int pointsW = 0;
    int pointsH = 0;
    int pixelsW = 0;
    int pixelsH = 0;
    SDL_GetWindowSize(s.window, &pointsW, &pointsH);
    SDL_GetRendererOutputSize(s.renderer, &pixelsW, &pixelsH);
    s.mapping = CanvasMapping(pixelsW, pixelsH);
    s.pixelsPerPointX = static_cast<float>(std::max(pixelsW, 1)) / static_cast<float>(std::max(pointsW, 1));
    s.pixelsPerPointY = static_cast<float>(std::max(pixelsH, 1)) / static_cast<float>(std::max(pointsH, 1));
    s.input.SetGeometry(s.mapping, pointsW, pointsH, pixelsW, pixelsH);
}

void GameWindow::SyncTextInput() {
    State& s = *m_State;
    InputField* field = m_Engine.Ui().Focused();
    const bool wanted = field != nullptr;
    if (wanted != s.textInput) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        s.textInput = wanted;
        s.input.SetTextInputActive(wanted);
        s.textRect = SDL_Rect{0, 0, 0, 0};
    }
    if (!wanted) {
        return;
    }
    // The input method puts its candidate list next to this rect.
    if (const std::optional<RectF> rect = m_Engine.Ui().WorldRect(field->Object())) {
        const Vec2 topLeft = CanvasToWindow({rect->x, rect->y});
        const Vec2 bottomRight = CanvasToWindow({rect->x + rect->w, rect->y + rect->h});
        SDL_Rect area{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                      static_cast<int>(bottomRight.x - topLeft.x),
                      static_cast<int>(bottomRight.y - topLeft.y)};
        if (area.x != s.textRect.x || area.y != s.textRect.y || area.w != s.textRect.w ||
            area.h != s.textRect.h) {
            s.textRect = area;
            SDL_SetTextInputRect(&area);
        }
    }
}

bool GameWindow::RunFrame() {
    return RunFrame(FrameInput{});
}

bool GameWindow::RunFrame(const FrameInput& injected) {
    State& s = *m_State;
    if (s.window == nullptr || m_Engine.HasQuit()) {
        return false;
    }
    if (m_Options.frames && s.frames >= *m_Options.frames) {
        m_Engine.QuitNow();
        return false;
    }
    if (s.frames == 1) {
        if (s.audio != nullptr) {
            s.audio->OpenDevice();
        }
        if (KeepsScreenOn()) {
            SDL_DisableScreenSaver();
        }
    }
    const int target = m_Engine.TargetFrameRate();
    const double measured = s.pacer->BeginFrame(target);
    const double delta = m_Options.pacing == FramePacing::Fixed ? Engine::kHeadlessDelta : measured;
    RefreshGeometry(); // cheap, and some drivers change the drawable without a size event
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET) {
            // The textures are gone with the device; the caches fill again from the next draw.
            s.scene->DropTextures();
            s.redrawNeeded = true;
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Exposed, resized, restored, shown: the window's pixels may be stale or gone.
            s.redrawNeeded = true;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Taps after a resize are mapped with the new size, the ones before it with the old.
            RefreshGeometry();
        }
        s.input.Handle(event, m_Engine);
    }
    FrameInput input = s.input.TakeFrame();
    // Injected presses land after the player's own in the frame, as a later event would.
    input.scrolls.insert(input.scrolls.end(), injected.scrolls.begin(), injected.scrolls.end());
    input.pointer.insert(input.pointer.end(), injected.pointer.begin(), injected.pointer.end());
    input.text.insert(input.text.end(), injected.text.begin(), injected.text.end());
    if (injected.composition) {
        input.composition = injected.composition;
    }
    input.backDown = input.backDown || injected.backDown;
    if (injected.background) {
        input.background = injected.background;
    }
    input.quitRequested = input.quitRequested || injected.quitRequested;
    if (input.background) {
        s.hidden = *input.background;
        s.redrawNeeded = true;
        if (s.audio != nullptr) {
            s.audio->SetPaused(s.hidden);
        }
    }
    s.presented = false;
    if (s.frames == 0) {
        // The first scene's pictures decode on workers while its components start up.
        s.scene->Prefetch(m_Engine, s.mapping);
    }
    // The frame reads one way: the engine advances it, the window draws it, the engine finishes it.
    if (m_Engine.AdvanceFrame(input, delta)) {
        DrawAndPresent();
        m_Engine.FinishFrame();
    }
    ++s.frames;
    SyncTextInput();
    if (s.input.TakeScreenshotRequest()) {
        SaveScreenshot();
    }
    if (s.pacer->TakeVsyncDistrusted()) {
        m_Engine.GetLog().Info("Vsync does not hold frames here; pacing by sleeping instead");
    }
    if (m_Options.pacing == FramePacing::Own) {
        s.pacer->EndFrame(target, s.presented);
    }
    return !m_Engine.HasQuit();
}

void GameWindow::WarmWhileStill() {
    // One texture a still frame keeps each such frame light; once nothing is left to make, the
    // walk of the hidden objects waits half a second before it looks again.
    constexpr int kTexturesPerFrame = 1;
    constexpr int kPauseFrames = 30;
    State& st = *m_State;
    if (st.warmPause > 0) {
        --st.warmPause;
    } else if (st.scene->WarmHidden(m_Engine, st.mapping, kTexturesPerFrame) == 0) {
        st.warmPause = kPauseFrames;
    }
}

int GameWindow::Run() {
    while (RunFrame()) {
    }
    if (!m_Engine.HasQuit()) {
        m_Engine.QuitNow();
    }
    return 0;
}

std::optional<std::string> GameWindow::SaveScreenshot() {
    std::error_code ec;
    if (!m_Options.screenshotDir.empty()) {
        std::filesystem::create_directories(m_Options.screenshotDir,
                                            ec); // a first run has no data folder yet
    }
    const std::string path = ScreenshotName(m_Options.screenshotDir);
    if (auto error = m_State->screenshots->SavePng(m_Engine, path)) {
        m_Engine.GetLog().Error("Screenshot not written: " + *error);
        return std::nullopt;
    }
    m_Engine.GetLog().Info("Screenshot written to " + path);
    return path;
}

std::optional<std::string> GameWindow::SavePng(const std::string& path) {
    return m_State->screenshots->SavePng(m_Engine, path);
}

std::optional<PixelImage> GameWindow::RunFrameAndCapture() {
    m_State->capture = true;
    m_State->captured.reset();
    RunFrame();
    m_State->capture = false;
    return std::exchange(m_State->captured, std::nullopt);
}

Vec2 GameWindow::CanvasToWindow(Vec2 canvas) const {
    const Vec2 pixels = m_State->mapping.ToPixels(canvas);
    return {pixels.x / m_State->pixelsPerPointX, pixels.y / m_State->pixelsPerPointY};
}

Vec2 GameWindow::WindowToCanvas(Vec2 window) const {
    return m_State->mapping.ToCanvas(
        {window.x * m_State->pixelsPerPointX, window.y * m_State->pixelsPerPointY});
}

std::uint64_t GameWindow::FramesPresented() const {
    return m_State->framesPresented;
}

std::size_t GameWindow::LastRepaintedPixels() const {
    return m_State->scene ? m_State->scene->LastRepaintedPixels() : 0;
}

std::size_t GameWindow::TexturesCreated() const {
    return m_State->scene ? m_State->scene->TexturesCreated() : 0;
}

} // namespace pellmoor::sdl
