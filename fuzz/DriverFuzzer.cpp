// Fuzzes the automation driver's command parser and every command behind it, on a small two-scene
// game. Input: command lines, one a line, as a test script would send them. Each input gets a new
// engine and at most kFrameBudget frames (then the app quits, as `quit` would), so `frames 99999999`
// or `wait 1000000` cost no more than a short script. Properties: nothing crashes or hangs; every
// answer is one line of valid JSON, an object whose "ok" is a boolean, with an "error" text when
// false; once the app has quit every later command is refused.
#include "engine/core/Engine.h"
#include "engine/driver/Driver.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScene.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace pellmoor;
using Json = nlohmann::ordered_json;

constexpr int kFrameBudget = 400;
constexpr int kMaxLines = 64;

class BudgetHost final : public DriverHost {
public:
    explicit BudgetHost(Engine& engine) : m_Engine(engine) {}
    void RunFrame(const FrameInput& input) override {
        if (++m_Frames > kFrameBudget) {
            m_Engine.QuitNow();
            return;
        }
        m_Engine.Step(input, Engine::kHeadlessDelta);
    }
    // Pictures are the window layer's business; here the driver must just carry the error back.
    std::optional<std::string> Screenshot(const std::string&) override {
        return std::string("no renderer while fuzzing");
    }

private:
    Engine& m_Engine;
    int m_Frames = 0;
};

const std::string& Dir() {
    static const std::string dir = fuzz::ScratchDir("driver");
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    EngineOptions options;
    options.dataDir = Dir();
    options.seed = 1;
    options.echoLog = false;
    Engine engine(options);
    fuzz::RegisterFuzzScenes(engine);
    FUZZ_CHECK(engine.StartWithScene(fuzz::kSmallSceneIndex), "the small scene did not start");
    BudgetHost host(engine);
    Driver driver(engine, host);

    for (int lines = 0; lines < kMaxLines && !script.empty(); ++lines) {
        const size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);

        const bool finishedBefore = driver.Finished();
        const Json answer = driver.Execute(line);
        const std::string sent = Driver::Serialize(answer);
        FUZZ_CHECK(sent.find('\n') == std::string::npos, sent);
        const Json parsed = Json::parse(sent, nullptr, false);
        FUZZ_CHECK(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean(), sent);
        if (!parsed["ok"].get<bool>()) {
            FUZZ_CHECK(parsed.contains("error") && parsed["error"].is_string(), sent);
        }
        FUZZ_CHECK(!finishedBefore || !parsed["ok"].get<bool>(), "a command ran after the app quit");
    }
    return 0;
}
