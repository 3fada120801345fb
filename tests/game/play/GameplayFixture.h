// The gameplay scene built from small in-memory content, with the language injected and a fixed
// seed, so each test sets up exactly the lists it needs.
#pragma once

#include "game/content/Content.h"
#include "game/play/GameManager.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor::test {

// Questions "<CODE> <i> a" / "<CODE> <i> b" in every language, with the given stored counts.
CategoryContent MakeCategory(std::string name, const std::vector<std::pair<int, int>>& votes);
// `count` questions whose stored counts are all positive.
CategoryContent MakeCategory(std::string name, size_t count);

class GameplayTest : public ::testing::Test {
protected:
    void Start(std::vector<CategoryContent> categories, std::optional<std::string> language = "EN",
               std::uint64_t seed = 1);
    // Chooses the category and runs until its first question is on screen.
    void Enter(const std::string& category = "STANDARD");
    // Runs frames until a question is shown, at most `limit`; returns how many it took.
    int RunUntilLoaded(int limit = 120);
    void Settle() { RunFrames(*engine, 66); }
    // A name or a path, as the driver's TARGET.
    SceneObject* Find(const std::string& name) const;
    bool Shown(const std::string& name) const { return Find(name)->ActiveInHierarchy(); }
    std::string LabelText(const std::string& name) const;
    std::string ClipOf(const std::string& name) const;
    bool Interactable(const std::string& name) const;

    TempDir dir;
    GameContent content;
    std::unique_ptr<Engine> engine;
    GameManager* game = nullptr;
};

} // namespace pellmoor::test
