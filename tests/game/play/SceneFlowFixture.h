// Launches of the real game, both scenes built from the shipped content, with the device language
// fixed by a locale and a fixed clock: the menu, its panels and the way into play and back.
#pragma once

#include "engine/core/FrameInput.h"
#include "game/content/Content.h"
#include "platform/device/Device.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace pellmoor::test {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    // A new launch: new process state, the device speaking `locale`, `scene` built first and run
    // until its opening wipe has gone.
    void Launch(const std::string& locale, int scene = 0);

    void Step(const FrameInput& input = {}) { engine->Step(input); }
    void Frames(int count) { RunFrames(*engine, count); }
    void Back();
    // Presses and releases at the centre of the target in one frame; whether a control acted.
    bool Tap(const std::string& target);
    // Runs frames until the scene with `index` is active, at most `limit`; how many it took, or -1.
    int RunUntilScene(int index, int limit = 120);

    SceneObject* Find(const std::string& target) const;
    bool Shown(const std::string& target) const;
    // The text of the first label at or under the target.
    std::string Text(const std::string& target) const;
    // The clip the target's animation is playing, "" when none.
    std::string Clip(const std::string& target) const;
    static std::optional<std::string> Code();
    // The text shipped for `key` in the language at `index` (EN ES PT DE FR IT).
    const std::string& Shipped(const std::string& key, size_t index) const;
    // How many transitions have started so far: each plays the transition sound once.
    size_t TransitionsStarted() const;

    TempDir dir;
    GameContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HostDevice> device;
};

} // namespace pellmoor::test
