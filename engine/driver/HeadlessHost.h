// The headless front end: fixed 1/60 s frames as fast as the CPU goes, no window, no audio device.
#pragma once

#include "engine/driver/Driver.h"

#include <cstdio>
#include <functional>

namespace pellmoor {

class HeadlessHost final : public DriverHost {
public:
    using Screenshotter = std::function<std::optional<std::string>(const std::string& path)>;

    explicit HeadlessHost(Engine& engine) : m_Engine(engine) {}
    void RunFrame(const FrameInput& input) override;
    std::optional<std::string> Screenshot(const std::string& path) override;
    // The window layer offers a software renderer for pictures without a display.
    void SetScreenshotter(Screenshotter screenshotter) { m_Screenshotter = std::move(screenshotter); }

private:
    Engine& m_Engine;
    Screenshotter m_Screenshotter;
};

// Reads commands until `quit` or the end of input; at the end of input the app quits as if told.
// C stdio rather than iostreams: the program then links none of the C++ stream and locale machinery.
int RunDriverLoop(Engine& engine, DriverHost& host, std::FILE* in, std::FILE* out);

} // namespace pellmoor
