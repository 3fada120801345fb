// Runs the gameplay screen: the category panel, then one dilemma after another. It picks the list
// for the chosen category and language, shows each question with its entry animation, keeps the
// choice and skip buttons locked until the question has settled, reveals the shares after a choice
// and counts every loaded question towards the ad and rating pacing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/play/QuestionCategory.h"
#include "game/play/Singleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor {

class Animation;
class Button;
class IncrementalValues;
class Label;
class SceneObject;

class GameManager : public Singleton<GameManager> {
public:
    // Design-time links
    std::vector<pellmoor::Categories> categoryList;
    Handle<SceneObject> Choice1;
    Handle<SceneObject> Choice2;
    Handle<IncrementalValues> Choice1VotesTxt;
    Handle<IncrementalValues> Choice2VotesTxt;
    Handle<SceneObject> ChoiceVoteTexts;
    Handle<SceneObject> SkipBtn;
    Handle<SceneObject> FirstChoicePanel;
    Handle<SceneObject> SecondChoicePanel;
    Handle<SceneObject> LoadingScreen;
    Handle<Label> LoadingTxt;
    Handle<SceneObject> Categories;
    Handle<SceneObject> EmberEffect;

    void OnFirstRun() override;
    // Makes up for a load that the pause refused, once the pause is over.
    void OnUpdate() override;

    // Properties: plain reads and writes.
    bool _LevelFinished() const { return LevelFinished; }
    void _LevelFinished(bool value) { LevelFinished = value; }
    void SetQuestionCount(std::int32_t value) { QuestionCount = value; }
    std::int32_t GetQuestionCount() const { return QuestionCount; }
    std::int32_t GetQuestionIndex() const { return QuestionIndex; }
    void SetQuestionIndex(std::int32_t value) { QuestionIndex = value; }
    const std::string& GetChoice1Word() const { return Choice1Word; }
    const std::string& GetChoice2Word() const { return Choice2Word; }
    void SetChoice1Votes(std::int32_t value) { Choice1Votes = value; }
    void SetChoice2Votes(std::int32_t value) { Choice2Votes = value; }
    std::int32_t GetChoice1Votes() const { return Choice1Votes; }
    std::int32_t GetChoice2Votes() const { return Choice2Votes; }
    const std::optional<std::string>& _ChoiceColor() const { return ChoiceColor; }
    void _ChoiceColor(std::optional<std::string> value) { ChoiceColor = std::move(value); }
    bool _FirstLoadChoice() const { return FirstLoadChoice; }
    void _FirstLoadChoice(bool value) { FirstLoadChoice = value; }

    // Bound to the category buttons.
    void CategorySelect(const std::string& categoryname);
    void StandardCategorySelect();
    // Moves on to the next question: the transition into play, skip, the approval buttons and the
    // control shown with a result all come through here.
    void InitiateLoadChoices();
    void LoadChoices();
    void SkipQuestion();
    // 1 for the first side, 2 for the second.
    void Choice(int choicenumber);
    void SetupChoicesVotes();
    void PlayLoadingScreen(const std::string& loadingtxt);
    void MainButtonsInteractable(bool status);
    void PlayMainButtonsAnim();
    void SetChoiceTexts(const std::string& text, int choicenum);
    void RandomQuestionIndex(int ChildrenCount);
    void ExitGame();

private:
    void SetupGame(const std::string& category);
    void ResetObjects();
    std::int32_t CalculatePercentage(std::int32_t num1, std::int32_t num2) const;
    bool IsPaused();
    bool HasQuestions() const;
    Routine DelayGameInteractable();
    Routine DelayDisableLoadingScreen();

    std::int32_t QuestionIndex = 0;
    std::int32_t QuestionCount = 0;
    std::int32_t Choice1Votes = 0;
    std::int32_t Choice2Votes = 0;
    bool LevelFinished = false;
    bool FirstLoadChoice = false;
    // A load came while paused and was refused; see OnUpdate.
    bool LoadRefusedWhilePaused = false;
    std::shared_ptr<const QuestionsList> ChosenQuestions;
    Handle<QuestionCategory> ChosenCategory;
    Handle<Animation> animchoice1;
    Handle<Animation> animchoice2;
    Handle<Animation> skip;
    Handle<Label> Choice1Txt;
    Handle<Label> Choice2Txt;
    std::string Choice1Word;
    std::string Choice2Word;
    std::optional<std::string> ChoiceColor;
    Handle<Button> choice1btn;
    Handle<Button> choice2btn;
    Handle<Button> skipbtn;
};

} // namespace pellmoor
