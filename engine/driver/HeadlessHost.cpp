#include "engine/driver/HeadlessHost.h"

#include "engine/core/Engine.h"
#include "engine/core/LaunchTimeline.h"

#include <istream>
#include <ostream>

namespace pellmoor {

void HeadlessHost::RunFrame(const FrameInput& input) {
    m_Engine.Step(input, Engine::kHeadlessDelta);
    if (m_Engine.FrameCount() == 1) {
        MarkLaunchStep("first-frame");
    }
}

std::optional<std::string> HeadlessHost::Screenshot(const std::string& path) {
    if (!m_Screenshotter) {
        return std::string("no renderer");
    }
    return m_Screenshotter(path);
}

int RunDriverLoop(Engine& engine, DriverHost& host, std::istream& in, std::ostream& out) {
    Driver driver(engine, host);
    std::string line;
    while (!driver.Finished() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        out << Driver::Serialize(driver.Execute(line)) << '\n';
        out.flush();
    }
    if (!engine.HasQuit()) {
        engine.QuitNow();
    }
    return 0;
}

} // namespace pellmoor
