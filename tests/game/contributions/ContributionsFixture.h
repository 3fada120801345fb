// The gameplay scene of the shipped content, opened first with a fixed device clock and language, for
// the comment board and the suggestion form: taps and typing go in as frame input, like a player's.
#pragma once

#include "game/content/Content.h"
#include "platform/device/Device.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor {
class CommentsManager;
class GameManager;
class InputField;
class QuestionSubmitter;
} // namespace pellmoor

namespace pellmoor::test {

class ContributionsTest : public ::testing::Test {
protected:
    void SetUp() override;
    // A new launch into the gameplay scene, run until its opening wipe has gone.
    void Launch(const std::string& clock = "2026-06-01 12:00:00", std::optional<std::string> language = "EN");
    // Leaves for the main menu and comes back, as the pause panel's button and Play do.
    void LeaveAndComeBack();
    // Picks the standard category and runs until its first question can be answered.
    void Enter();

    void Frames(int count) { RunFrames(*engine, count); }
    void Back();
    // A press and release at the centre of the target; whether a control acted.
    bool Tap(const std::string& target);
    // Focuses the field and types `text` in one frame, as a keyboard would.
    void Type(const std::string& target, const std::string& text);
    SceneObject* Find(const std::string& target) const;
    bool Shown(const std::string& target) const;
    // A field's text, or the text of the first label at or under the target.
    std::string Text(const std::string& target) const;
    InputField& Field(const std::string& target) const;
    // Where the object is drawn on the canvas, animations and scrolling applied.
    RectF OnScreen(const SceneObject& object) const;
    // The comment list's vertical position: 1 the top, 0 the bottom.
    float ScrollPosition() const;
    // The posted rows still on the board, top to bottom.
    std::vector<SceneObject*> Rows() const;
    // Opens the board and its form where they are not open yet, types both fields and posts.
    void Post(const std::string& user, const std::string& message);

    CommentsManager& Comments() const;
    QuestionSubmitter& Submitter() const;
    GameManager& Game() const;
    bool Paused() const;

    TempDir dir;
    GameContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HostDevice> device;
};

} // namespace pellmoor::test
