// Frame timing for the window: measures the real time between frames (the engine clamps it) and
// keeps the loop at the target frame rate. Vsync paces by itself when the renderer offers it and it
// really blocks; some drivers (a virtual display, a minimised window) accept vsync and present at
// once, so a run of frames far shorter than the target switches to sleeping. Without vsync, or
// for a target below the usual 60, it sleeps to deadlines spaced by the target interval, which
// keeps the average rate even when single sleeps overshoot. Clock and sleep are injectable for tests.
// No SDL.
#pragma once

#include <functional>

namespace pellmoor::sdl {

class FramePacer {
public:
    using Clock = std::function<double()>; // seconds, monotonic
    using Sleep = std::function<void(double seconds)>;
    static constexpr int kDefaultFrameRate = 60;
    // Consecutive too-short frames that prove vsync is not blocking.
    static constexpr int kShortFramesToDistrust = 30;

    explicit FramePacer(bool vsync, Clock clock = {}, Sleep sleep = {});

    // The start of a frame; returns the time since the previous start (one target interval at first).
    double BeginFrame(int targetFrameRate);
    // The end of a frame; `presented` is false when nothing was shown (a hidden window), which vsync
    // cannot pace.
    void EndFrame(int targetFrameRate, bool presented);
    bool VsyncTrusted() const { return m_Vsync && m_ShortFrames < kShortFramesToDistrust; }
    // True once, on the frame that stopped trusting vsync, so the window can log it.
    bool TakeVsyncDistrusted();

    static double Interval(int targetFrameRate) {
        return 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
    }

private:
    bool m_Vsync;
    Clock m_Clock;
    Sleep m_Sleep;
    bool m_Started = false;
    double m_FrameStart = 0.0;
    double m_Deadline = 0.0;
    int m_ShortFrames = 0;
    bool m_JustDistrusted = false;
};

} // namespace pellmoor::sdl
