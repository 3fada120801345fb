// The comment board of the gameplay scene: a list of rows, a form to write one, and a notice for an
// empty board. Everything stays on this device and in this scene: nothing is sent or stored, a
// scene load starts with an empty board, and each load allows one comment.
#pragma once

#include "game/play/Singleton.h"
#include "platform/device/Device.h"

#include <string>
#include <vector>

namespace pellmoor {

struct GameContent;
class InputField;
class Label;
class ScrollView;
class SceneObject;

class CommentsManager : public Singleton<CommentsManager> {
public:
    // Design-time links
    Handle<SceneObject> CommentsUI;
    Handle<SceneObject> SubmitCommentUI;
    Handle<SceneObject> NoCommentUI;
    // A row carrying a Comment; copies of it go under Content, one per post.
    Handle<SceneObject> CommentPrefab;
    Handle<SceneObject> Content;
    Handle<ScrollView> CommentUIScrollRect;
    Handle<Label> StatusTxt;
    Handle<InputField> userField;
    Handle<InputField> CommentField;
    // Where the status messages find their translations; without it they show in English.
    const GameContent* gameContent = nullptr;

    void OnCreate() override;
    void OnFirstRun() override;

    void SetCommentSubmitted(bool value) { CommentAlreadySubmitted = value; }

    // The form's submit button.
    void SubmitComment();
    void SpawnComment(const std::string& user, const std::string& message, const std::string& dateToday,
                      const std::string& color);
    void ClearSubmitCommentFields();
    // 1 shows the top of the list, 0 the bottom; values beyond either end are kept and clamp when drawn.
    void SetCommentScrollRectPos(int value);
    void CleanComments();
    void SetNoCommentUIStatus(bool status);
    void SetCommentsUIStatus(bool status);

private:
    std::vector<Handle<SceneObject>> Comments;
    bool CommentAlreadySubmitted = false;
    LocalDateTime DateToday;
    std::string DateInString;
};

// "MM/dd/yyyy", the way every comment of a scene load is dated.
std::string FormatCommentDate(const LocalDateTime& date);

} // namespace pellmoor
