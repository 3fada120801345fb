// Frame timing for FramePacer.h: measured deltas, deadline sleeps, a check on vsync. No SDL.
#include "platform/sdl/window/FramePacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace pellmoor::sdl {

FramePacer::FramePacer(bool vsync, Clock clock, Sleep sleep)
    : m_Vsync(vsync), m_Clock(std::move(clock)), m_Sleep(std::move(sleep)) {
    if (!m_Clock) {
        m_Clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!m_Sleep) {
        m_Sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    }
}

double FramePacer::BeginFrame(int targetFrameRate) {
    const double now = m_Clock();
    if (!m_Started) {
        m_Started = true;
        m_FrameStart = now;
        m_Deadline = now;
        return Interval(targetFrameRate);
    }
    const double delta = now - m_FrameStart;
    m_FrameStart = now;
    return delta;
}

bool FramePacer::TakeVsyncDistrusted() {
    return std::exchange(m_JustDistrusted, false);
}

void FramePacer::EndFrame(int targetFrameRate, bool presented) {
    const double interval = Interval(targetFrameRate);
    const double now = m_Clock();
    m_Deadline += interval;
    if (m_Vsync && presented && VsyncTrusted()) {
        if (now - m_FrameStart < interval * 0.25) {
            if (++m_ShortFrames == kShortFramesToDistrust) {
                m_JustDistrusted = true;
            }
        } else {
            m_ShortFrames = 0;
        }
        // Vsync holds the usual rate by itself; a slower target still needs the sleep below.
        if (VsyncTrusted() && (targetFrameRate <= 0 || targetFrameRate >= kDefaultFrameRate)) {
            m_Deadline = now;
            return;
        }
    }
    if (m_Deadline < now - interval) {
        m_Deadline = now; // far behind (a stall, a breakpoint): start afresh rather than rush to catch up
        return;
    }
    if (m_Deadline > now) {
        m_Sleep(m_Deadline - now);
    }
}

} // namespace pellmoor::sdl
