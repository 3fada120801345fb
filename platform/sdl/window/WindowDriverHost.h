// Runs the automation driver's commands in the window instead of headless: each frame is a real,
// paced window frame (measured time, drawn and presented when something changed), and a `tap` is
// injected alongside the window's own events. Benchmarks and smoke runs script the window through
// this (`pellmoor --script FILE`); the players' window never uses it. The header is SDL-free.
// Dependencies: the window front end of this folder.
#pragma once

#include "engine/driver/Driver.h"

namespace pellmoor::sdl {

class GameWindow;

class WindowDriverHost final : public DriverHost {
public:
    explicit WindowDriverHost(GameWindow& window) : m_Window(window) {}
    void RunFrame(const FrameInput& input) override;
    std::optional<std::string> Screenshot(const std::string& path) override;

private:
    GameWindow& m_Window;
};

} // namespace pellmoor::sdl
