/*
 * Feeds command lines to a driver and writes one answer line for each that isn't blank, while the
 * host advances the engine one fixed-length frame per call.
 */
#include "engine/driver/HeadlessHost.h"

#include "engine/core/Engine.h"
#include "engine/core/LaunchTimeline.h"

#include <cstdlib>

namespace pellmoor {

void HeadlessHost::RunFrame(const FrameInput& input) {
    // Nothing is drawn between the two: a screenshot is taken between frames, when the driver asks.
    if (m_Engine.AdvanceFrame(input, Engine::kHeadlessDelta)) {
        m_Engine.FinishFrame();
    }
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

int RunDriverLoop(Engine& engine, DriverHost& host, std::FILE* in, std::FILE* out) {
    Driver driver(engine, host);
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length = 0;
    // Finished is tested first, so the loop ends without blocking on another read. getline reuses
    // and may move the buffer, so line is valid only until the next pass.
    while (!driver.Finished() && (length = getline(&buffer, &capacity, in)) >= 0) {
        std::string_view line(buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const std::string answer = Driver::Serialize(driver.Execute(line)) + '\n';
        std::fwrite(answer.data(), 1, answer.size(), out);
        // A piped stdout is block-buffered, so without the flush a client waiting for this answer
        // would hang.
        std::fflush(out);
    }
    // getline allocates the buffer with malloc, hence free, even after a failed read.
    std::free(buffer);
    if (!engine.HasQuit()) {
        engine.QuitNow();
    }
    return 0;
}

} // namespace pellmoor
