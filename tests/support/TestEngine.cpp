#include "tests/support/TestEngine.h"

#include <atomic>
#include <unistd.h>

namespace pellmoor::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path() /
                      ("pellmoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    m_Path = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

std::unique_ptr<Engine> MakeEngine(const std::string& dataDir, std::uint64_t seed) {
    EngineOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    options.echoLog = false;
    return std::make_unique<Engine>(options);
}

void RunFrames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        engine.Step({});
    }
}

void Recorder::OnCreate() {
    Note("create");
    if (onCreate) {
        onCreate(*this);
    }
}

void Recorder::OnUpdate() {
    Note("update");
    if (onUpdate) {
        onUpdate(*this);
    }
}

} // namespace pellmoor::test
