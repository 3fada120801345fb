/*
 * Drives the real gameplay scene through an engine stepped frame by frame, and reads the result
 * back from its scene objects. A test calls Launch first, which builds the engine, device and
 * game, then Enter to reach a question; the remaining helpers need that engine. Targets are looked
 * up by name on each call, and taps, typing and back presses go in as the input of one frame.
 * Leaving and returning keeps the engine, so state held for a launch lasts, while a second Launch
 * replaces both engine and device.
 */
#include "tests/game/contributions/ContributionsFixture.h"

#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/contributions/CommentsManager.h"
#include "game/contributions/QuestionSubmitter.h"
#include "game/localisation/LanguageManager.h"
#include "game/play/GameManager.h"
#include "game/play/PauseManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"

#include <stdexcept>

namespace pellmoor::test {

// The content is loaded once per test and reused by each Launch in it. A fatal failure here keeps
// the test body from running without content.
void ContributionsTest::SetUp() {
    ContentResult loaded = LoadContent(std::string(PELLMOOR_SOURCE_DIR) + "/content");
    ASSERT_TRUE(loaded.content) << loaded.error;
    content = std::move(*loaded.content);
}

void ContributionsTest::Launch(const std::string& clock, std::optional<std::string> language) {
    device.reset(); // it watches the old engine's clock
    engine.reset(); // one launch at a time
    engine = MakeEngine(dir.Path());
    device = std::make_unique<HostDevice>(*engine, "en_US", ParseLocalDateTime(clock));
    ASSERT_TRUE(ParseLocalDateTime(clock)) << clock;
    engine->Provide<Device>(device.get());
    // After the engine: a new engine is a new launch and clears the code.
    LanguageManager::LANGUAGE_NAME = std::move(language);
    // The game is registered after the device is provided and before the first scene starts, so
    // both are in place when the scene is loaded.
    RegisterGame(*engine, content);
    ASSERT_TRUE(engine->StartWithScene(kGameplaySceneIndex));
    Frames(30);
}

void ContributionsTest::LeaveAndComeBack() {
    engine->LoadScene(kMainMenuSceneIndex);
    Frames(2);
    // Checking the menu on the way makes sure the scene was really left; the final check alone
    // would also hold if neither load had happened.
    ASSERT_EQ(engine->ActiveSceneIndex(), kMainMenuSceneIndex);
    engine->LoadScene(kGameplaySceneIndex);
    Frames(30);
    ASSERT_EQ(engine->ActiveSceneIndex(), kGameplaySceneIndex);
}

void ContributionsTest::Enter() {
    ASSERT_TRUE(Tap("Category_STANDARD"));
    // The wipe covers and loads the first question; the cards open 1.1 s after it.
    Frames(25 + 66 + 30);
    // A word on the first card shows that a question was loaded, so later taps on the choices have
    // something to act on.
    ASSERT_FALSE(Game().GetChoice1Word().empty());
}

void ContributionsTest::Back() {
    FrameInput input;
    // The press lasts one frame, as the next step gets a new input without it.
    input.backDown = true;
    engine->Step(input);
}

bool ContributionsTest::Tap(const std::string& target) {
    SceneObject* object = Find(target);
    EXPECT_TRUE(object == nullptr || engine->Ui().WorldRect(*object)) << target << " is not on screen";
    // The qualifier is needed: a plain `Tap` would find this member and not the free function.
    return test::Tap(*engine, object);
}

void ContributionsTest::Type(const std::string& target, const std::string& text) {
    // A fatal failure returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(Tap(target)) << target << " took no focus";
    FrameInput input;
    input.text.push_back({TextEvent::Kind::Text, text});
    engine->Step(input);
}

SceneObject* ContributionsTest::Find(const std::string& target) const {
    const TargetMatch match = ResolveTarget(*engine, target);
    // A name that does not resolve fails the test but still returns null. A misspelt target
    // therefore cannot slip through an EXPECT_FALSE(Shown(...)).
    EXPECT_NE(match.object, nullptr) << match.error;
    return match.object;
}

bool ContributionsTest::Shown(const std::string& target) const {
    const SceneObject* object = Find(target);
    return object != nullptr && object->ActiveInHierarchy();
}

std::string ContributionsTest::Text(const std::string& target) const {
    const SceneObject* object = Find(target);
    if (object == nullptr) {
        return "<no object>";
    }
    // The field is asked before any label, so the result is its content and not a label beneath
    // it.
    if (const auto* field = object->GetComponent<InputField>()) {
        return field->Text();
    }
    const auto* label = object->GetComponentInChildren<Label>(true);
    return label ? label->text : std::string("<no label>");
}

InputField& ContributionsTest::Field(const std::string& target) const {
    SceneObject* object = Find(target);
    InputField* field = object ? object->GetComponent<InputField>() : nullptr;
    if (field == nullptr) {
        // There is no null to return through a reference, so a wrong target throws, and the test
        // framework reports that as a failure.
        throw std::runtime_error(target + " is not an input field");
    }
    return *field;
}

RectF ContributionsTest::OnScreen(const SceneObject& object) const {
    const std::optional<RectF> rect = engine->Ui().WorldRect(object);
    EXPECT_TRUE(rect) << object.Path() << " is not on screen";
    return rect.value_or(RectF{});
}

float ContributionsTest::ScrollPosition() const {
    return Find("CommentUIScrollRect")->GetComponent<ScrollView>()->verticalNormalizedPosition;
}

std::vector<SceneObject*> ContributionsTest::Rows() const {
    std::vector<SceneObject*> rows;
    for (const auto& child : Find("CommentUIScrollRect/Content")->Children()) {
        // A removed row remains a child until a frame has run. The pointers returned do not own
        // the rows, so fetch them again after a removal.
        if (!child->IsPendingDestroy()) {
            rows.push_back(child.get());
        }
    }
    return rows;
}

void ContributionsTest::Post(const std::string& user, const std::string& message) {
    if (!Shown("CommentsUI")) {
        ASSERT_TRUE(Tap("CommentsButton"));
    }
    if (!Shown("SubmitCommentUI")) {
        ASSERT_TRUE(Tap("WriteComment"));
        Frames(20); // the form pops in
    }
    // Typing adds to whatever a refused post left behind. Success here means that the button
    // acted, not that the comment was accepted.
    Type("userField", user);
    Type("CommentField", message);
    ASSERT_TRUE(Tap("SubmitComment"));
}

CommentsManager& ContributionsTest::Comments() const {
    return *engine->FindFirstOfType<CommentsManager>();
}

QuestionSubmitter& ContributionsTest::Submitter() const {
    return *engine->FindFirstOfType<QuestionSubmitter>();
}

GameManager& ContributionsTest::Game() const {
    return *engine->FindFirstOfType<GameManager>();
}

bool ContributionsTest::Paused() const {
    return engine->FindFirstOfType<PauseManager>()->IsGamePaused();
}

} // namespace pellmoor::test
