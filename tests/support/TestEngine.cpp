/*
 * Builds what engine tests share: a private data folder, a quiet seeded engine, and helpers that
 * step frames and tap objects. A tap goes through the UI's own hit handling, and Recorder journals
 * each hook before running the test's callback.
 */
#include "tests/support/TestEngine.h"

#include "engine/ui/UiSystem.h"

#include <atomic>
#include <unistd.h>

namespace pellmoor::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path() /
                      ("pellmoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // The process id and counter keep live folders apart; clearing first removes leftovers from an
    // earlier process that had the same id.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    m_Path = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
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

FrameInput TapInput(Vec2 point) {
    FrameInput input;
    input.pointer = {{PointerEvent::Kind::Press, point}, {PointerEvent::Kind::Release, point}};
    return input;
}

bool Tap(Engine& engine, const SceneObject* object) {
    const std::optional<RectF> rect = object != nullptr ? engine.Ui().WorldRect(*object) : std::nullopt;
    if (!rect) {
        return false;
    }
    // The press is handled within this step, so LastPress() must be read after it.
    engine.Step(TapInput(rect->Center()));
    return engine.Ui().LastPress().acted;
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
