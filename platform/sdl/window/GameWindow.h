// The window front end: a resizable, high-DPI aware portrait window titled "Pellmoor" (450 x 800
// points unless told otherwise) showing the 720 x 1280 canvas letterboxed, driven frame by frame:
// SDL events become the engine's frame input, the engine's render step draws through SceneRenderer
// and presents, but only when the picture changed (FrameSignature.h), repainting on the software
// renderer only the rectangles that changed, and FramePacer keeps the rate. It installs the
// SDL_mixer audio backend, turns SDL text input on only while an input field is focused (and points
// the IME at it), pauses audio in the background, and writes the canvas to a PNG on F12 through the
// software renderer, so the picture matches a headless screenshot. Open it
// before the first scene is built, so the scene's audio sources find the mixer. The header is
// SDL-free for the app to include.
// Dependencies: SDL2 (video, events), and through its parts SDL2_ttf, SDL2_image, SDL2_mixer, fontconfig.
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/core/Geometry.h"
#include "platform/sdl/audio/SdlAudioBackend.h"
#include "platform/sdl/render/PixelImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pellmoor {
class Engine;
}

namespace pellmoor::sdl {

// Who sets the pace of frames.
enum class FramePacing {
    Own,   // the window: vsync, or sleeping to the engine's target rate
    Host,  // whoever calls RunFrame, at the display's rate (a page's animation frames); time is measured
    Fixed, // every frame is one 1/60 s step and nothing waits: frames stepped by a driver, as headless
};

struct WindowOptions {
    std::string contentDir;    // images, audio
    std::string screenshotDir; // where F12 writes; empty: the current folder
    std::string pictureDir;    // large rasterised pictures kept between launches; empty: none
    int width = 450;           // window points
    int height = 800;
    std::optional<std::uint64_t> frames; // quit through the app-quit path after this many frames
    bool acceptDummyAudio = false;       // mix into SDL's dummy audio driver (tests)
    MixFormat audioFormat;
    // Later: the sound device opens as the second frame starts instead of before the first (a page's).
    DeviceOpening audioOpening = DeviceOpening::AtOnce;
    // The process ends with the window, so the audio driver may be left to that end
    // (SdlAudioBackend::LeaveDriverToProcessExit).
    bool endsWithProcess = false;
    FramePacing pacing = FramePacing::Own;
    // Still frames make hidden objects' text, pictures and corners ahead of their first draw
    // (SceneRenderer::WarmHidden): for a page, where a first use is slow.
    bool warmHidden = false;
    // On the software renderer, repaint only what changed (SceneRenderer::SetDamageRepaint); off,
    // every drawn frame is painted whole.
    bool damageRepaint = true;
};

class GameWindow {
public:
    static constexpr const char* kTitle = "Pellmoor";

    GameWindow(Engine& engine, WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Creates the window, its renderer and the audio backend; an error text when that cannot be
    // done (no display, say).
    std::optional<std::string> Open();
    // One frame: events, the engine's step (which draws and presents), pacing. False once the game
    // has quit, including through `frames`.
    bool RunFrame();
    // The same with input injected on top of the window's own events (a script's taps).
    bool RunFrame(const FrameInput& injected);
    // Frames until the game quits; the process exit code.
    int Run();

    // F12's work, callable directly: the canvas as a PNG in the screenshot folder; the path written,
    // or nothing (logged) on failure.
    std::optional<std::string> SaveScreenshot();
    // The canvas as a PNG at `path`; an error text when it cannot be written.
    std::optional<std::string> SavePng(const std::string& path);

    // Runs one frame and reads back what the window drew, before it was presented: the window's own
    // pixels, letterbox and all. Nothing when the frame drew nothing (hidden, or the game quit).
    std::optional<PixelImage> RunFrameAndCapture();

    // Where a canvas point is in window coordinates, which is what mouse events carry.
    Vec2 CanvasToWindow(Vec2 canvas) const;
    // The canvas point under a window point (the inverse of CanvasToWindow).
    Vec2 WindowToCanvas(Vec2 window) const;
    // Textures the window's renderer has made so far; a steady screen adds none.
    std::size_t TexturesCreated() const;
    // Frames drawn and presented so far. The engine steps every frame, but a frame that would show
    // the same picture as the one on screen is neither drawn nor presented.
    std::uint64_t FramesPresented() const;
    // Window pixels the last drawn frame repainted: all of them, or only what changed since the
    // frame before (WindowOptions::damageRepaint).
    std::size_t LastRepaintedPixels() const;

private:
    struct State;
    // Step 7 of the frame, between the engine's AdvanceFrame and FinishFrame: draws and presents
    // the frame unless it would show what the window already does.
    void DrawAndPresent();
    void RefreshGeometry();
    void WarmWhileStill();
    void SyncTextInput();

    Engine& m_Engine;
    WindowOptions m_Options;
    std::unique_ptr<State> m_State;
};

} // namespace pellmoor::sdl
