/*
 * Takes a question from selection to result. SetupGame stores a list and hands the transition a
 * callback into InitiateLoadChoices, which steps the index and calls LoadChoices; that fills the
 * labels and starts the routine that opens the buttons after 1.1 seconds. Choice then adds a vote
 * and SetupChoicesVotes turns both counts into percentages. LevelFinished is the gate between
 * these steps: Choice and SkipQuestion return while it is true, and the delayed routine clears it.
 * A load asked for during a pause is only noted, and OnUpdate decides later whether to repeat it.
 */
#include "game/play/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/TestAdShow.h"
#include "game/engagement/Rate.h"
#include "game/localisation/LanguageManager.h"
#include "game/play/IncrementalValues.h"
#include "game/play/PauseManager.h"
#include "game/play/UITransitionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellmoor {

namespace {

// Counters and vote counts wrap rather than overflow: a 32-bit count that ran past the top must
// not take the game down with it.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    // Signed overflow is undefined in C++, while unsigned arithmetic wraps modulo 2^32, hence the
    // detour: 2147483647 + 1 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Halves go to the even neighbour, so the two shares of a question always add up to 100.
double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1.0;
    }
    if (fraction < 0.5) {
        return lower;
    }
    // For a tie, an even lower neighbour wins: 12.5 gives 12 and 87.5 gives 88. fmod keeps the
    // sign, so an odd negative yields -1.0 and still counts as odd: -2.5 has lower -3 and becomes
    // -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

void SetText(const Handle<Label>& label, const std::string& text) {
    if (Label* target = label.Get()) {
        target->text = text;
    }
}

} // namespace

// The order matters: the labels are looked up first, because clearing their text and finding the
// two choice animations both go through them.
void GameManager::OnFirstRun() {
    SetShown(Categories, true);
    if (SceneObject* first = Choice1.Get()) {
        Choice1Txt = Handle<Label>(first->GetComponentInChildren<Label>());
    }
    if (SceneObject* second = Choice2.Get()) {
        Choice2Txt = Handle<Label>(second->GetComponentInChildren<Label>());
    }
    SetText(Choice1Txt, "");
    SetText(Choice2Txt, "");
    SetShown(FirstChoicePanel, false);
    SetShown(SecondChoicePanel, false);
    SetShown(ChoiceVoteTexts, false);
    SetShown(LoadingScreen, false);
    if (SceneObject* first = Choice1.Get()) {
        choice1btn = Handle<Button>(first->GetComponent<Button>());
    }
    if (SceneObject* second = Choice2.Get()) {
        choice2btn = Handle<Button>(second->GetComponent<Button>());
    }
    if (SceneObject* skipObject = SkipBtn.Get()) {
        skipbtn = Handle<Button>(skipObject->GetComponent<Button>());
        skip = Handle<Animation>(skipObject->GetComponent<Animation>());
    }
    // The animation sits on the label's own object, not on the choice object, so without a label
    // there is none to play.
    if (Label* label = Choice1Txt.Get()) {
        animchoice1 = Handle<Animation>(label->Object().GetComponent<Animation>());
    }
    if (Label* label = Choice2Txt.Get()) {
        animchoice2 = Handle<Animation>(label->Object().GetComponent<Animation>());
    }
    SetShown(SkipBtn, false);
    // Nothing can be chosen or skipped before the first question has loaded and its delay has
    // passed.
    LevelFinished = true;
    if (AdmobManager* ads = AdmobManager::Instance.Live()) {
        ads->HideBanner();
    }
}

void GameManager::CategorySelect(const std::string& categoryname) {
    SetupGame(categoryname);
}

void GameManager::StandardCategorySelect() {
    SetupGame("STANDARD");
}

void GameManager::SetupGame(const std::string& category) {
    // The search does not stop at a match, so of two entries with the same name the last one wins,
    // and an unknown name leaves ChosenCategory as it was.
    for (const pellmoor::Categories& entry : categoryList) {
        if (entry.CategoryName == category) {
            ChosenCategory = entry.category;
        }
    }
    if (QuestionCategory* chosen = ChosenCategory.Get()) {
        const std::optional<std::string>& code = LanguageManager::LANGUAGE_NAME.Get();
        bool matched = false;
        for (const Language& language : chosen->questions) {
            if (code && language.LanguageName == *code) {
                ChosenQuestions = language.Questions;
                matched = true;
            }
        }
        // A device language outside the six leaves the code unset; English beats an empty screen.
        if (!matched && !ChosenQuestions) {
            for (const Language& language : chosen->questions) {
                if (language.LanguageName == "EN") {
                    ChosenQuestions = language.Questions;
                }
            }
        }
    }
    if (!HasQuestions()) {
        // Nothing to play: stay on the category panel rather than cover the screen for nothing.
        GetLog().Warning("No questions to play for category \"" + category + "\"");
        return;
    }
    SetShown(EmberEffect, false);
    if (TestAdShow* ads = TestAdShow::instance.Live()) {
        ads->requestbanner();
    }
    if (AdmobManager* admob = AdmobManager::Instance.Live()) {
        admob->ShowBanner();
    }
    // The transition may run the callback later, so it captures a handle and checks it instead of
    // relying on a raw pointer to this manager.
    const Handle<GameManager> self(this);
    auto enterPlay = [self] {
        if (GameManager* manager = self.Get()) {
            // Hidden inside the callback, so the category panel stays up until the transition
            // makes the switch.
            SetShown(manager->Categories, false);
            manager->InitiateLoadChoices();
        }
    };
    if (UITransitionManager* transitions = UITransitionManager::instance.Live()) {
        transitions->ShowTransition(std::move(enterPlay));
    } else {
        enterPlay(); // a scene without the overlay still plays, just without the wipe
    }
}

// LoadChoices relies on this check: with at least one entry, count - 1 is never negative and
// falling back to index 0 is valid.
bool GameManager::HasQuestions() const {
    return ChosenQuestions && !ChosenQuestions->choices.empty();
}

// Asking for the instance can create a PauseManager, which is why this is not const. It is null
// only once the app is quitting, and that counts as not paused.
bool GameManager::IsPaused() {
    PauseManager* pause = PauseManager::instance(GetEngine());
    return pause != nullptr && pause->IsGamePaused();
}

void GameManager::OnUpdate() {
    if (!LoadRefusedWhilePaused || IsPaused()) {
        return;
    }
    LoadRefusedWhilePaused = false;
    // Only where the refusal left the player stuck: an empty screen (the pause came during the wipe
    // into play) or a skip that locked the buttons and loaded nothing. A result still on screen keeps
    // its own next button, so the player moves on when ready.
    const bool noQuestion = Choice1Word.empty();
    const auto shown = [](const Handle<SceneObject>& object) {
        return object.Get() != nullptr && object.Get()->ActiveSelf();
    };
    // Tells three locked states apart. After a choice the vote texts are shown, and during a
    // question's entry the skip button is shown; only a skip whose load was refused leaves both
    // hidden, since SkipQuestion hides the button and the load never brings it back.
    const bool skipLeftLocked = LevelFinished && !shown(SkipBtn) && !shown(ChoiceVoteTexts);
    if (noQuestion || skipLeftLocked) {
        InitiateLoadChoices();
    }
}

void GameManager::InitiateLoadChoices() {
    if (IsPaused()) {
        // Not lost: OnUpdate loads it once the flag clears. Nothing is counted while paused.
        LoadRefusedWhilePaused = true;
        return;
    }
    LoadRefusedWhilePaused = false;
    if (!HasQuestions()) {
        GetLog().Warning("No question list chosen yet; nothing to load");
        return;
    }
    ResetObjects();
    // QuestionCount holds the last index, not the number of questions: with 5 questions it is 4,
    // so index 3 moves to 4 and index 4 goes back to 0. Before the first load both are 0, and
    // LoadChoices then replaces the index with a random one.
    if (QuestionIndex < QuestionCount) {
        ++QuestionIndex;
    } else {
        QuestionIndex = 0;
    }
    SetText(Choice1Txt, "");
    SetText(Choice2Txt, "");
    Choice1Word.clear();
    Choice2Word.clear();
    LoadChoices();
    TestAdShow::AdCounter = WrappingAdd(TestAdShow::AdCounter, 1);
    Rate::RateCounter = WrappingAdd(Rate::RateCounter, 1);
}

void GameManager::LoadChoices() {
    if (!HasQuestions()) {
        GetLog().Warning("No question list chosen yet; nothing to show");
        return;
    }
    // Hold the list: it stays valid whatever the callbacks below do.
    const std::shared_ptr<const QuestionsList> list = ChosenQuestions;
    // Capped so that the count and each valid index fit the 32-bit fields.
    const auto count = static_cast<std::int32_t>(std::min<size_t>(
        list->choices.size(), static_cast<size_t>(std::numeric_limits<std::int32_t>::max())));
    // Only the starting point is random; later loads walk on from it in list order until the flag
    // is cleared through its setter.
    if (!FirstLoadChoice) {
        // Never the last entry first, so the first step forward never wraps straight back to 0.
        QuestionIndex = GetEngine().RandomRange(0, count - 1);
        FirstLoadChoice = true;
    }
    // The setters can put the index out of range, and so can a change to a shorter list: at index
    // 40 of 50 questions the step gives 41, which a new list of 20 does not have, so play restarts
    // at 0.
    if (QuestionIndex < 0 || QuestionIndex >= count) {
        GetLog().Warning("Question index " + std::to_string(QuestionIndex) + " is outside the list of " +
                         std::to_string(count) + " questions; showing the first");
        QuestionIndex = 0;
    }
    const Choices& question = list->choices[static_cast<size_t>(QuestionIndex)];
    SetText(Choice1Txt, question.choice1);
    Choice1Word = question.choice1;
    SetText(Choice2Txt, question.choice2);
    Choice2Word = question.choice2;
    PlayMainButtonsAnim();
    StartRoutine(DelayGameInteractable());
    // A side without a stored count gets a random one, drawn anew at each load, so the same
    // question can show different shares the next time it comes up.
    Choice1Votes = question.choice1votes > 0 ? question.choice1votes : GetEngine().RandomRange(10, 100);
    Choice2Votes = question.choice2votes > 0 ? question.choice2votes : GetEngine().RandomRange(10, 100);
    // Set last, for the wrap test in the next InitiateLoadChoices.
    QuestionCount = count - 1;
}

// Opens both locks together: the buttons' own interactable state and the LevelFinished gate that
// Choice and SkipQuestion test.
Routine GameManager::DelayGameInteractable() {
    co_await WaitSeconds(1.1);
    MainButtonsInteractable(true);
    LevelFinished = false;
}

void GameManager::SkipQuestion() {
    if (LevelFinished) {
        return;
    }
    // Must come before the load, which shows the button again through PlayMainButtonsAnim; hiding
    // it afterwards would leave the new question without a skip button.
    SetShown(SkipBtn, false);
    InitiateLoadChoices();
    // Locks the question just loaded until its delayed routine runs, so quick repeated presses
    // cannot skip through several.
    LevelFinished = true;
    MainButtonsInteractable(false);
}

void GameManager::ResetObjects() {
    SetShown(FirstChoicePanel, false);
    SetShown(SecondChoicePanel, false);
    SetShown(ChoiceVoteTexts, false);
    if (IncrementalValues* first = Choice1VotesTxt.Get()) {
        first->ResetText();
    }
    if (IncrementalValues* second = Choice2VotesTxt.Get()) {
        second->ResetText();
    }
}

void GameManager::Choice(int choicenumber) {
    if (LevelFinished) {
        return;
    }
    // A number other than 1 or 2 leaves this an empty string and adds no vote, but still ends the
    // round and shows the result.
    ChoiceColor = std::string();
    if (choicenumber == 2) {
        ChoiceColor = "blue";
        Choice2Votes = WrappingAdd(Choice2Votes, 1);
    } else if (choicenumber == 1) {
        ChoiceColor = "red";
        Choice1Votes = WrappingAdd(Choice1Votes, 1);
    }
    // Closes the gate before the reveal, so a second press cannot add another vote.
    LevelFinished = true;
    MainButtonsInteractable(false);
    SetupChoicesVotes();
}

void GameManager::SetupChoicesVotes() {
    const std::int32_t first = CalculatePercentage(Choice1Votes, Choice2Votes);
    const std::int32_t second = CalculatePercentage(Choice2Votes, Choice1Votes);
    // The targets are set before the vote texts appear, so the counters have somewhere to count
    // to; ResetObjects left them at 0.
    if (IncrementalValues* label = Choice1VotesTxt.Get()) {
        label->TotalValue = first;
    }
    if (IncrementalValues* label = Choice2VotesTxt.Get()) {
        label->TotalValue = second;
    }
    SetShown(ChoiceVoteTexts, true);
    SetShown(SkipBtn, false);
    // Compares the rounded shares, not the votes, so the panels agree with the numbers shown: 501
    // against 499 votes is 50.1 and 49.9, both 50, and counts as a tie.
    if (first > second) {
        SetShown(FirstChoicePanel, false);
        SetShown(SecondChoicePanel, true);
        if (Animation* animation = animchoice1.Get()) {
            animation->Play("TextShrinkOut");
        }
    } else if (first < second) {
        SetShown(FirstChoicePanel, true);
        SetShown(SecondChoicePanel, false);
        if (Animation* animation = animchoice2.Get()) {
            animation->Play("TextShrinkOut");
        }
    } else {
        SetShown(FirstChoicePanel, true);
        SetShown(SecondChoicePanel, true);
    }
}

// Gives the share of num1 in the total. For 30 and 50 votes, 3000 / 80 = 37.5 becomes 38 and the
// opposite call's 5000 / 80 = 62.5 becomes 62, together 100. The product fits 32 bits for counts
// up to 21474836.
std::int32_t GameManager::CalculatePercentage(std::int32_t num1, std::int32_t num2) const {
    const std::int32_t product = WrappingMultiply(num1, 100);
    const std::int32_t sum = WrappingAdd(num1, num2);
    if (sum == 0) {
        return 0; // only reachable through the setters; 0 of nothing is 0, not a crash
    }
    const double share = RoundHalfToEven(static_cast<double>(product) / static_cast<double>(sum));
    // Only nonsense counts from the setters can leave the 32-bit range; keep the conversion defined.
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // Dividing by a nonzero whole number cannot enlarge the product, so the one result out of
    // range is -2147483648 / -1 = 2147483648, which is clamped to 2147483647.
    return static_cast<std::int32_t>(std::clamp(share, kLow, kHigh));
}

// The screen stays for a fixed two seconds, tied to no actual loading; the routine takes it down
// again.
void GameManager::PlayLoadingScreen(const std::string& loadingtxt) {
    SetText(LoadingTxt, "Loading " + loadingtxt);
    SetShown(LoadingScreen, true);
    StartRoutine(DelayDisableLoadingScreen());
}

Routine GameManager::DelayDisableLoadingScreen() {
    co_await WaitSeconds(2.0);
    SetShown(LoadingScreen, false);
}

// Changes only the buttons themselves. Callers set LevelFinished separately, and both have to
// agree for a press to count.
void GameManager::MainButtonsInteractable(bool status) {
    for (const Handle<Button>* button : {&choice1btn, &choice2btn, &skipbtn}) {
        if (Button* target = button->Get()) {
            target->interactable = status;
        }
    }
}

void GameManager::PlayMainButtonsAnim() {
    // Undoes the hiding by SkipQuestion or SetupChoicesVotes; OnUpdate also reads this visibility
    // as the sign that a question did load.
    SetShown(SkipBtn, true);
    for (const Handle<Animation>* animation : {&animchoice1, &animchoice2, &skip}) {
        if (Animation* target = animation->Get()) {
            target->Play();
        }
    }
}

// Label and stored word change together, because OnUpdate takes an empty Choice1Word to mean that
// no question is on screen. Other numbers are ignored.
void GameManager::SetChoiceTexts(const std::string& text, int choicenum) {
    if (choicenum == 1) {
        SetText(Choice1Txt, text);
        Choice1Word = text;
    } else if (choicenum == 2) {
        SetText(Choice2Txt, text);
        Choice2Word = text;
    }
}

// Sets the index without loading. InitiateLoadChoices steps once past it before showing a
// question, while LoadChoices uses it as it is after the first load.
void GameManager::RandomQuestionIndex(int ChildrenCount) {
    QuestionIndex = GetEngine().RandomRange(0, ChildrenCount);
}

void GameManager::ExitGame() {
    GetEngine().Quit();
}

} // namespace pellmoor
