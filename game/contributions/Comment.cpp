/*
 * Fills in one comment row's labels and picks its badge sprite. Handles are resolved during the
 * call and one that yields null is skipped, so a row without some label still gets the rest.
 */
#include "game/contributions/Comment.h"

#include "engine/ui/Widgets.h"

namespace pellmoor {

namespace {

void SetText(const Handle<Label>& label, const std::string& text) {
    if (Label* target = label.Get()) {
        target->text = text;
    }
}

} // namespace

void Comment::SetCommentTexts(const std::string& user, const std::string& message, const std::string& date,
                              const std::string& color) {
    SetText(UsernameTxt, user);
    SetText(CommentTxt, message);
    SetText(DateTxt, date);
    Image* badge = commentImage.Get();
    if (badge == nullptr) {
        return;
    }
    if (color == "red") {
        badge->sprite = red;
    } else if (color == "blue") {
        badge->sprite = blue;
    }
}

} // namespace pellmoor
