/*
 * Builds small categories in memory, launches the gameplay scene on them and gives the tests short
 * ways to read what is on screen. Start replaces the engine and finds the GameManager, and the
 * other helpers work on that engine, so it has to come first. Enter and RunUntilLoaded move the
 * game on frame by frame, while the lookups only read its state.
 */
#include "tests/game/play/GameplayFixture.h"

#include "engine/anim/Animation.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/localisation/LanguageManager.h"
#include "game/scenes/GameplayScene.h"

namespace pellmoor::test {

CategoryContent MakeCategory(std::string name, const std::vector<std::pair<int, int>>& votes) {
    CategoryContent category;
    category.name = std::move(name);
    for (size_t lang = 0; lang < kLanguageCount; ++lang) {
        category.titles[lang] = category.name + " " + std::string(kLanguageCodes[lang]);
        for (size_t i = 0; i < votes.size(); ++i) {
            // Language and index are part of the text, so a test can tell from the words which
            // list and entry is showing: entry 1 in English reads "EN 1 a".
            const std::string prefix = std::string(kLanguageCodes[lang]) + " " + std::to_string(i);
            category.questions[lang].push_back(
                {prefix + " a", prefix + " b", votes[i].first, votes[i].second});
        }
    }
    return category;
}

CategoryContent MakeCategory(std::string name, size_t count) {
    std::vector<std::pair<int, int>> votes;
    for (size_t i = 0; i < count; ++i) {
        // Three questions get 100/200, 101/201 and 102/202. Being positive, these counts are shown
        // as stored and not drawn at random.
        votes.emplace_back(100 + static_cast<int>(i), 200 + static_cast<int>(i));
    }
    return MakeCategory(std::move(name), votes);
}

void GameplayTest::Start(std::vector<CategoryContent> categories, std::optional<std::string> language,
                         std::uint64_t seed) {
    content.categories = std::move(categories);
    content.translations["OR"] = {"OR", "O", "OU", "ODER", "OU", "O"};
    // The old engine is destroyed before the new one is made, and `game` points into the old one
    // until it is looked up again below.
    engine.reset(); // one launch at a time
    engine = MakeEngine(dir.Path(), seed);
    // After the engine: a new engine is a new launch and clears the code.
    LanguageManager::LANGUAGE_NAME = language;
    RegisterGame(*engine, content);
    ASSERT_TRUE(engine->StartWithScene(kGameplaySceneIndex));
    RunFrames(*engine, 1);
    game = engine->FindFirstOfType<GameManager>();
    ASSERT_NE(game, nullptr);
}

void GameplayTest::Enter(const std::string& category) {
    game->CategorySelect(category);
    ASSERT_GT(RunUntilLoaded(), 0) << "no question came up for " << category;
}

int GameplayTest::RunUntilLoaded(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        engine->Step({});
        // An empty word is the sign that no question has loaded, so this measures the wait for the
        // first question only. With one already up it returns 1.
        if (!game->GetChoice1Word().empty()) {
            return frame;
        }
    }
    return -1;
}

SceneObject* GameplayTest::Find(const std::string& name) const {
    const TargetMatch match = ResolveTarget(*engine, name);
    EXPECT_NE(match.object, nullptr) << match.error;
    return match.object;
}

std::string GameplayTest::LabelText(const std::string& name) const {
    SceneObject* object = Find(name);
    const auto* label = object->GetComponentInChildren<Label>(true);
    return label ? label->text : std::string("<no label>");
}

std::string GameplayTest::ClipOf(const std::string& name) const {
    const auto* animation = Find(name)->GetComponent<Animation>();
    return animation ? animation->CurrentClip() : std::string("<no animation>");
}

bool GameplayTest::Interactable(const std::string& name) const {
    return Find(name)->GetComponent<Button>()->interactable;
}

} // namespace pellmoor::test
