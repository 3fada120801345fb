// One row of the comment board: who wrote it, what they wrote, the day, and a badge in the colour of
// the side they picked on the question they were looking at.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace pellmoor {

class Image;
class Label;

class Comment : public Component {
public:
    Handle<Label> UsernameTxt;
    Handle<Label> CommentTxt;
    Handle<Label> DateTxt;
    // Sprite names under content/images.
    std::string red;
    std::string blue;
    Handle<Image> commentImage;

    // Any colour but "red" or "blue" (no pick yet) keeps the badge the row was designed with.
    void SetCommentTexts(const std::string& user, const std::string& message, const std::string& date,
                         const std::string& color);
};

} // namespace pellmoor
