/*
 * Takes a suggestion from the submit button to the automatic close of the form. A submission
 * passes three gates in turn: the launch-wide limit, the lock of a suggestion already accepted,
 * and the check for two filled fields. Passing them locks the form and starts the delayed close.
 * The outcome texts go through ChangeResultTxt, which also empties the fields, so the fields have
 * to be checked before a message is shown. ResetFields lifts the lock, both on opening and after
 * the delay.
 */
#include "game/contributions/QuestionSubmitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/LanguageText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pellmoor {

namespace {

void SetText(const Handle<Label>& label, const std::string& text) {
    if (Label* target = label.Get()) {
        target->text = text;
    }
}

// A link that yields no field counts as empty, so a form lacking an input accepts nothing. Blanks
// are not trimmed: a single space counts as filled.
bool IsEmpty(const Handle<InputField>& field) {
    const InputField* target = field.Get();
    return target == nullptr || target->Text().empty();
}

void Empty(const Handle<InputField>& field) {
    if (InputField* target = field.Get()) {
        target->SetText("");
    }
}

void SetInteractable(const Handle<InputField>& field, bool interactable) {
    if (InputField* target = field.Get()) {
        target->interactable = interactable;
    }
}

// The form's messages by their English text, which is also what shows without a translation.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kMessageKeys{{
    {"Max send limit reached", "SuggestLimitReached"},
    {"Fill up your requested choices", "SuggestFillChoices"},
    {"Your question has been submitted", "SuggestSubmitted"},
}};

} // namespace

void QuestionSubmitter::OnFirstRun() {
    SetShown(RequestPanel, false);
    SetText(Statustxt, "");
}

void QuestionSubmitter::OpenRequestPanel() {
    SetShown(RequestPanel, true);
    SetShown(CloseBtn, true);
    ResetFields();
}

void QuestionSubmitter::SubmitChoiceRequest() {
    // The limit is told before anything else, empty fields included.
    if (QuestionsSubmittedCount.Get() >= kMaxSubmissions) {
        ChangeResultTxt("Max send limit reached");
        return;
    }
    // Below the limit, a repeated press during the thanks ends here, so it neither counts again
    // nor starts a second delayed close.
    if (submitted) {
        return;
    }
    if (IsEmpty(Choice1Field) || IsEmpty(Choice2Field)) {
        ChangeResultTxt("Fill up your requested choices");
        return;
    }
    submitted = true;
    SetInteractable(Choice1Field, false);
    SetInteractable(Choice2Field, false);
    SetShown(SubmitBtn, false);
    ChangeResultTxt("Your question has been submitted");
    SetShown(CloseBtn, false);
    StartRoutine(DelayClosePanel());
    QuestionsSubmittedCount = QuestionsSubmittedCount.Get() + 1;
}

void QuestionSubmitter::ChangeResultTxt(const std::string& result) {
    // A text outside the table is shown exactly as given.
    const auto known = std::find_if(kMessageKeys.begin(), kMessageKeys.end(),
                                    [&](const auto& message) { return message.first == result; });
    SetText(Statustxt,
            known == kMessageKeys.end() ? result : TranslatedText(gameContent, known->second, result));
    Empty(Choice1Field);
    Empty(Choice2Field);
}

Routine QuestionSubmitter::DelayClosePanel() {
    co_await WaitSeconds(kClosePanelDelay);
    SetShown(RequestPanel, false);
    ResetFields();
}

// CloseBtn is not touched here: an accepted suggestion hides it and OpenRequestPanel brings it
// back.
void QuestionSubmitter::ResetFields() {
    SetText(Statustxt, "");
    Empty(Choice1Field);
    Empty(Choice2Field);
    SetInteractable(Choice1Field, true);
    SetInteractable(Choice2Field, true);
    submitted = false;
    SetShown(SubmitBtn, true);
}

} // namespace pellmoor
