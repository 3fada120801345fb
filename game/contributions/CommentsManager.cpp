/*
 * Runs the comment board: it shows and hides the panels, turns the two input fields into a posted
 * row, and removes posted rows again. OnCreate fetches the date and OnFirstRun formats it, so they
 * must run in that order before a comment is submitted. SubmitComment checks the input and passes
 * it with the picked colour to SpawnComment, which records each new row in Comments; CleanComments
 * works from that list.
 */
#include "game/contributions/CommentsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/contributions/Comment.h"
#include "game/localisation/LanguageText.h"
#include "game/play/GameManager.h"
#include "game/play/PauseManager.h"

#include <cstdlib>

namespace pellmoor {

namespace {

void SetText(const Handle<Label>& label, const std::string& text) {
    if (Label* target = label.Get()) {
        target->text = text;
    }
}

// A missing field reads as empty text, which SubmitComment treats as not filled in.
std::string FieldText(const Handle<InputField>& field) {
    const InputField* target = field.Get();
    return target != nullptr ? target->Text() : std::string();
}

// The width is a minimum: 7 at width 2 becomes 07, and longer numbers stay whole. The sign goes on
// after the padding, so -5 becomes -05. Widening to long long first keeps the absolute value of
// the lowest int from overflowing.
std::string ZeroPadded(int value, size_t width) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    if (value < 0) {
        digits.insert(0, 1, '-');
    }
    return digits;
}

} // namespace

// Month comes first, then day, then year: month 3 and day 7 start the text with 03/07/.
std::string FormatCommentDate(const LocalDateTime& date) {
    return ZeroPadded(date.month, 2) + "/" + ZeroPadded(date.day, 2) + "/" + ZeroPadded(date.year, 4);
}

void CommentsManager::OnCreate() {
    if (const Device* device = GetEngine().Service<Device>()) {
        DateToday = device->Now();
    } else {
        // A front end that forgot the device still dates comments by the machine's own clock.
        DateToday = HostDevice(GetEngine(), "", std::nullopt).Now();
    }
}

void CommentsManager::OnFirstRun() {
    SetShown(CommentsUI, false);
    SetShown(NoCommentUI, false);
    SetShown(SubmitCommentUI, false);
    SetText(StatusTxt, "");
    DateInString = FormatCommentDate(DateToday);
}

void CommentsManager::SubmitComment() {
    const std::string user = FieldText(userField);
    const std::string message = FieldText(CommentField);
    // This test comes before the one for an earlier comment, so a blank field gets the fill-in
    // message even after a comment was posted.
    if (user.empty() || message.empty()) {
        SetText(StatusTxt, TranslatedText(gameContent, "CommentFillFields", "Please fill up the fields"));
        return;
    }
    if (CommentAlreadySubmitted) {
        SetText(StatusTxt,
                TranslatedText(gameContent, "CommentAlreadySubmitted", "You already submitted a comment"));
        return;
    }
    std::string color;
    // Without a GameManager or a pick the colour stays empty, and the row keeps its designed
    // badge.
    if (GameManager* game = GameManager::instance(GetEngine())) {
        color = game->_ChoiceColor().value_or("");
    }
    SpawnComment(user, message, DateInString, color);
    // The texts were copied into locals above, so emptying the fields does not touch the row. It
    // also blanks the status line, removing a message left by an earlier refused try.
    ClearSubmitCommentFields();
    CommentAlreadySubmitted = true;
    SetShown(SubmitCommentUI, false);
    // Past the bottom end rather than at it, so the view lands on the end of the list, on the new row.
    SetCommentScrollRectPos(-1);
}

void CommentsManager::SpawnComment(const std::string& user, const std::string& message,
                                   const std::string& dateToday, const std::string& color) {
    const SceneObject* prefab = CommentPrefab.Get();
    SceneObject* list = Content.Get();
    if (prefab == nullptr || list == nullptr) {
        GetLog().Warning("[CommentsManager] No comment template or list to post into");
        return;
    }
    SceneObject* row = GetEngine().Instantiate(*prefab, list);
    if (Comment* comment = row->GetComponent<Comment>()) {
        comment->SetCommentTexts(user, message, dateToday, color);
    }
    // Kept as a handle, so CleanComments can test whether the row still exists before destroying
    // it.
    Comments.emplace_back(row);
    SetShown(NoCommentUI, false);
}

void CommentsManager::ClearSubmitCommentFields() {
    if (InputField* field = userField.Get()) {
        field->SetText("");
    }
    if (InputField* field = CommentField.Get()) {
        field->SetText("");
    }
    SetText(StatusTxt, "");
}

void CommentsManager::SetCommentScrollRectPos(int value) {
    if (ScrollView* view = CommentUIScrollRect.Get()) {
        view->verticalNormalizedPosition = static_cast<float>(value);
    }
}

void CommentsManager::CleanComments() {
    if (Comments.empty()) {
        return;
    }
    for (const Handle<SceneObject>& row : Comments) {
        if (SceneObject* target = row.Get()) {
            GetEngine().Destroy(target);
        }
    }
    // The handles are dropped with their rows, so a later call finds nothing to destroy twice.
    Comments.clear();
}

void CommentsManager::SetNoCommentUIStatus(bool status) {
    SetShown(NoCommentUI, status);
}

// Opening and closing both blank the status line and send the list back to its top, position 1,
// the opposite end from where SubmitComment scrolls.
void CommentsManager::SetCommentsUIStatus(bool status) {
    SetShown(CommentsUI, status);
    // While the board is open the back key leaves the pause panel shut.
    if (PauseManager* pause = PauseManager::instance(GetEngine())) {
        pause->SetGamePaused(status);
    }
    SetText(StatusTxt, "");
    SetCommentScrollRectPos(1);
}

} // namespace pellmoor
