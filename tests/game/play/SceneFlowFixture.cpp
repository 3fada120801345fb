/*
 * Drives a whole launched game one frame at a time for the scene tests. Content is loaded once per
 * test and stays in the fixture, while each launch replaces the engine and the device that is tied
 * to it. Taps and lookups go through target names resolved against the live scene, and a failed
 * lookup is recorded as a test failure before null is returned. A launch must therefore come
 * before any other helper, since they all read the current engine or the content.
 */
#include "tests/game/play/SceneFlowFixture.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/localisation/LanguageManager.h"

#include <algorithm>

namespace pellmoor::test {

void SceneFlowTest::SetUp() {
    ContentResult loaded = LoadContent(std::string(PELLMOOR_SOURCE_DIR) + "/content");
    // A fatal failure here keeps the test body from running, so no test has to cope with missing
    // content.
    ASSERT_TRUE(loaded.content) << loaded.error;
    content = std::move(*loaded.content);
}

void SceneFlowTest::Launch(const std::string& locale, int scene) {
    device.reset(); // it watches the old engine's clock
    engine.reset(); // one launch at a time
    engine = MakeEngine(dir.Path());
    device = std::make_unique<HostDevice>(*engine, locale, ParseLocalDateTime("2026-06-01 12:00:00"));
    // The device has to be in place before the scene is built by the start below.
    engine->Provide<Device>(device.get());
    RegisterGame(*engine, content);
    ASSERT_TRUE(engine->StartWithScene(scene));
    // Each scene opens from behind the wipe, which takes the presses until it has gone.
    Frames(30);
}

void SceneFlowTest::Back() {
    FrameInput input;
    input.backDown = true;
    Step(input);
}

bool SceneFlowTest::Tap(const std::string& target) {
    SceneObject* object = Find(target);
    if (object == nullptr) {
        return false;
    }
    const std::optional<RectF> rect = engine->Ui().WorldRect(*object);
    EXPECT_TRUE(rect) << target << " is not on screen";
    // The expectation above records the failure but does not return, so the empty rectangle still
    // has to be caught before it is read.
    if (!rect) {
        return false;
    }
    Step(test::TapInput(rect->Center()));
    return engine->Ui().LastPress().acted;
}

int SceneFlowTest::RunUntilScene(int index, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        // The step comes before the check, so a scene that is already active still costs one frame
        // and gives 1, never 0.
        Step();
        if (engine->ActiveSceneIndex() == index) {
            return frame;
        }
    }
    return -1;
}

SceneObject* SceneFlowTest::Find(const std::string& target) const {
    const TargetMatch match = ResolveTarget(*engine, target);
    EXPECT_NE(match.object, nullptr) << match.error;
    return match.object;
}

bool SceneFlowTest::Shown(const std::string& target) const {
    const SceneObject* object = Find(target);
    return object != nullptr && object->ActiveInHierarchy();
}

std::string SceneFlowTest::Text(const std::string& target) const {
    const SceneObject* object = Find(target);
    const Label* label = object ? object->GetComponentInChildren<Label>(true) : nullptr;
    return label ? label->text : std::string("<no label>");
}

std::string SceneFlowTest::Clip(const std::string& target) const {
    const SceneObject* object = Find(target);
    const auto* animation = object ? object->GetComponent<Animation>() : nullptr;
    return animation ? animation->CurrentClip() : std::string("<no animation>");
}

std::optional<std::string> SceneFlowTest::Code() {
    return LanguageManager::LANGUAGE_NAME.Get();
}

const std::string& SceneFlowTest::Shipped(const std::string& key, size_t index) const {
    static const std::string missing = "<no such key>";
    auto it = content.translations.find(key);
    // An index past the shipped languages throws from at(), while an unknown key gives the marker
    // text.
    return it == content.translations.end() ? missing : it->second.at(index);
}

size_t SceneFlowTest::TransitionsStarted() const {
    const auto& shots = dynamic_cast<NullAudioBackend&>(engine->Audio()).OneShots();
    return static_cast<size_t>(std::count(shots.begin(), shots.end(), "transition"));
}

} // namespace pellmoor::test
