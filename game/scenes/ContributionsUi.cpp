/*
 * Builds the comment board, its writing form and the suggestion form as dimmed cards, and wires
 * them to the components that do the work. Each manager is created first, so that button listeners
 * can carry a handle to it; the finished widgets are then stored in its fields. Listeners look
 * everything up at the moment of the press, which is why they can be bound before those fields are
 * filled. Simple opening and closing is done here by switching a panel on or off, while posting
 * and sending go to the managers. The layout constants are shared between the widgets and the row
 * height estimate.
 */
#include "game/scenes/ContributionsUi.h"

#include "engine/core/Engine.h"
#include "engine/io/Utf8.h"
#include "engine/ui/Widgets.h"
#include "game/content/Content.h"
#include "game/contributions/Comment.h"
#include "game/contributions/CommentListLayout.h"
#include "game/contributions/CommentsManager.h"
#include "game/contributions/QuestionSubmitter.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/SceneText.h"

#include <string>

namespace pellmoor {

namespace {

// Limits chosen so a full field still reads well in its row on the board and in the form.
constexpr int kUserNameLimit = 24;
constexpr int kCommentLimit = 200;
constexpr int kChoiceLimit = 80;

// Also enters the text width given to CommentListLayout, so a change here moves the line breaks of
// the comments as well.
constexpr float kCardWidth = 640.0f;
constexpr float kCardInset = 40.0f;
constexpr float kTopButtonSize = style::kTouchTarget;

// The comment row: the badge on the left, name and date on top, the comment under them.
constexpr float kRowInset = 12.0f;
// The badge ends at 70, which leaves 18 units before the text.
constexpr float kRowTextLeft = 88.0f;
constexpr float kRowTextRight = 22.0f;
// The date's band ends at 78, so the comment starts 6 units under it.
constexpr float kRowTextTop = 84.0f;
constexpr float kRowTextBottom = 18.0f;
// Used for the label and for the height estimate alike; if the two differed, rows would come out
// too tall or too short for their text.
constexpr float kRowTextSize = 26.0f;
constexpr float kListInset = 24.0f;

constexpr Color kStatusColor = Color::Hex(0xFFC53D);
constexpr Color kFieldColor = Color::Hex(0x2A3366);

// The object must carry a Button, as those from MakeButton do: the component is used without a
// null check.
template <class Action>
void Bind(SceneObject* object, Action action) {
    object->GetComponent<Button>()->AddListener(std::move(action));
}

// Calls `operation` on the manager behind `link` when the button is pressed, if it still exists.
template <class T, class Operation>
void BindTo(SceneObject* button, const Handle<T>& link, Operation operation) {
    // The listener keeps its own copy of the handle and no raw pointer, so a press after the
    // manager has been destroyed does nothing.
    Bind(button, [link, operation] {
        if (T* target = link.Get()) {
            operation(*target);
        }
    });
}

// A full-screen dim that keeps presses off the game, with a centred card on it.
SceneObject* DimmedCard(Engine& engine, SceneObject* parent, std::string name, float height,
                        SceneObject*& panelOut) {
    // Two objects come out of this: the dim panel, through `panelOut`, is what callers switch on
    // and off, and the returned card is the parent for the contents. Hiding only the card would
    // leave the dim in place, still taking presses.
    SceneObject* panel = MakeBlocker(engine, parent, std::move(name), style::kDim);
    SceneObject* card =
        MakeImage(engine, panel, "Card", RectTransform::Box({0.5f, 0.5f}, {kCardWidth, height}),
                  style::kSurface, style::kCorner, true);
    AddPopIn(card, PopInStart::WhenShown);
    panelOut = panel;
    return card;
}

// Only builds the control; the caller binds what it does. Its vertical offset of 72 is the middle
// of the title's band, which runs from 36 to 108.
SceneObject* CloseButton(Engine& engine, SceneObject* card, std::string name) {
    SceneObject* close = MakeButton(
        engine, card, std::move(name),
        RectTransform::Box({1.0f, 0.0f}, {style::kTouchTarget, style::kTouchTarget}, {-60.0f, 72.0f}),
        style::kSurfaceRaised, style::kTouchTarget * 0.5f);
    MakeSprite(engine, close, "Icon", RectTransform::Fill(26), "close");
    return close;
}

// Title sizes at which every language's title fits its band on one line, so that a panel's title
// stands at the same size whichever language it is read in. Both forms share theirs, the longest
// translations ("Suggerisci una domanda", "Escreva um comentário") setting it.
constexpr float kBoardTitleSize = 42.0f;
// Smaller than the board's size because the form titles are the longer ones; a new translation has
// to fit its band at this size too.
constexpr float kFormTitleSize = 30.0f;

Label* CardTitle(Engine& engine, SceneObject* card, const GameContent* content, std::string_view key,
                 std::string_view fallback, float fontSize) {
    // Clear of the close button on the right, and as far in on the left so it stays centred.
    return TranslatedLabel(engine, card, "Title", Band(36.0f, 108.0f, 112.0f), content, key, fallback,
                           {.size = fontSize, .bold = true});
}

// The band is 38 units high, so a caption at 134 ends at 172, where the name field begins. The
// extra 4 units of inset set it slightly in from the field's edge, in line with the counter on the
// right.
Label* Caption(Engine& engine, SceneObject* card, std::string name, float top, const GameContent* content,
               std::string_view key, std::string_view fallback) {
    Label* caption =
        TranslatedLabel(engine, card, std::move(name), Band(top, top + 38.0f, kCardInset + 4.0f), content,
                        key, fallback, {.size = 24.0f, .bold = true, .color = style::kTextMuted});
    caption->align = TextAlign::Left;
    caption->wrap = false;
    return caption;
}

// Sets the character limit before returning, which Counter relies on, since it reads the limit
// once when it is built.
InputField* Field(Engine& engine, SceneObject* card, std::string name, float top, float bottom, Color color,
                  int limit, bool multiline, float fontSize) {
    SceneObject* object =
        MakeImage(engine, card, std::move(name), Band(top, bottom, kCardInset), color, 18.0f, true);
    auto* field = object->AddComponent<InputField>();
    field->characterLimit = limit;
    field->multiline = multiline;
    field->fontSize = fontSize;
    return field;
}

// "used/limit" at the right of a row, for a field with a limit: shown once `from` code points are
// typed (0: always), so a name or a suggestion is never cut without warning.
constexpr int kNearTheLimit = 8;
// `from` is the count at which the label appears. For the name it is 24 - 8 = 16, so 15 letters
// show nothing and the sixteenth brings up "16/24"; deleting back to 15 hides it again. The limit
// is turned into text here once, so changing the field's limit later would not reach the label.
Label* Counter(Engine& engine, SceneObject* card, std::string name, float top, InputField& field, int from) {
    const std::string limit = std::to_string(field.characterLimit);
    Label* counter = MakeLabel(engine, card, std::move(name), Band(top, top + 30.0f, kCardInset + 4.0f),
                               "0/" + limit, {.size = 20.0f, .color = style::kTextMuted});
    counter->align = TextAlign::Right;
    counter->Object().SetActive(from <= 0);
    field.AddValueChangedListener([link = Handle<Label>(counter), limit, from](const std::string& value) {
        if (Label* shown = link.Get()) {
            // Counts code points and not bytes, because the value is UTF-8: "é" takes two bytes
            // but counts as one.
            const int used = static_cast<int>(CodePointCount(value));
            // Written even while the label is hidden, so the number is already right when it
            // appears.
            shown->text = std::to_string(used) + "/" + limit;
            if (from > 0) {
                shown->Object().SetActive(used >= from);
            }
        }
    });
    return counter;
}

Label* StatusLabel(Engine& engine, SceneObject* card, std::string name, float top) {
    Label* status = MakeLabel(engine, card, std::move(name), Band(top, top + 52.0f, kCardInset), "",
                              {.size = 26.0f, .bold = true, .color = kStatusColor});
    // Status messages differ in length between languages, so the text may shrink from 26 down to
    // 18 to stay within its 52 units of height.
    status->minFontSize = 18.0f;
    return status;
}

// `fromBottom` is measured from the card's lower edge to the button's middle. With 78 and a height
// of 92 the button covers 32 to 124 units above that edge, clear of the board's list, which stops
// at 156.
SceneObject* WideButton(Engine& engine, SceneObject* card, std::string name, float fromBottom,
                        const GameContent* content, std::string_view key, std::string_view fallback) {
    SceneObject* button = MakeButton(engine, card, std::move(name),
                                     RectTransform::Box({0.5f, 1.0f}, {420.0f, 92.0f}, {0.0f, -fromBottom}),
                                     style::kText, 46.0f);
    TranslatedLabel(engine, button, "Label", RectTransform::Fill(14), content, key, fallback,
                    {.size = 34.0f, .bold = true, .color = style::kTextDark});
    return button;
}

// `fromRight` is the distance from the bar's right end to the button's middle. The two callers use
// 56 and 156, so the buttons stand 100 units apart whichever is built first.
SceneObject* TopBarButton(Engine& engine, SceneObject* topBar, std::string name, float fromRight,
                          const char* icon) {
    SceneObject* button =
        MakeButton(engine, topBar, std::move(name),
                   RectTransform::Box({1.0f, 0.5f}, {kTopButtonSize, kTopButtonSize}, {-fromRight, 0.0f}),
                   style::kSurfaceRaised, kTopButtonSize * 0.5f);
    MakeSprite(engine, button, "Icon", RectTransform::Fill(22), icon);
    return button;
}

// The row every posted comment is copied from. It lives under an inactive holder, so the template
// itself never shows or runs, while its copies come out active.
SceneObject* BuildCommentTemplate(Engine& engine) {
    SceneObject* holder = engine.CreateObject("CommentTemplates");
    holder->SetActive(false);
    // The height of 112 is only a starting value, as rows are sized to their text; the horizontal
    // insets are the ones subtracted again in the list's text width.
    SceneObject* row =
        MakeImage(engine, holder, "Comment", {{0, 0}, {1, 0}, {kRowInset, 0}, {-kRowInset, 112}},
                  style::kSurfaceRaised, 20.0f);
    auto* comment = row->AddComponent<Comment>();
    comment->red = "comment_badge_red";
    comment->blue = "comment_badge_blue";

    SceneObject* badge =
        MakeSprite(engine, row, "commentImage", {{0, 0}, {0, 0}, {18, 16}, {70, 68}}, "comment_badge");
    comment->commentImage = Handle<Image>(badge->GetComponent<Image>());

    // The name has the row's whole width, so even 24 wide letters fit on one line; the date sits under it.
    Label* user =
        MakeLabel(engine, row, "UsernameTxt", {{0, 0}, {1, 0}, {kRowTextLeft, 12}, {-kRowTextRight, 50}}, "",
                  {.size = 28.0f, .bold = true});
    user->align = TextAlign::Left;
    user->wrap = false;
    // With wrapping off, a long name can only shrink, here to half its normal size at the least.
    user->minFontSize = 14.0f;
    comment->UsernameTxt = Handle<Label>(user);

    Label* date =
        MakeLabel(engine, row, "DateTxt", {{0, 0}, {1, 0}, {kRowTextLeft, 50}, {-kRowTextRight, 78}}, "",
                  {.size = 22.0f, .color = style::kTextMuted});
    date->align = TextAlign::Left;
    date->wrap = false;
    comment->DateTxt = Handle<Label>(date);

    // Anchored to all four sides of the row, so the text area grows with it: the area's height is
    // the row's height less 84 above and 18 below.
    Label* text = MakeLabel(engine, row, "CommentTxt",
                            {{0, 0}, {1, 1}, {kRowTextLeft, kRowTextTop}, {-kRowTextRight, -kRowTextBottom}},
                            "", {.size = kRowTextSize});
    text->align = TextAlign::Left;
    text->valign = TextVAlign::Top;
    // The row grows with its text; this only catches what the estimate could not see coming.
    text->minFontSize = 14.0f;
    comment->CommentTxt = Handle<Label>(text);
    return row;
}

// Takes the manager in two forms: the reference is used during the build to fill its fields, and
// the handle goes into the listener, which may run much later. The form is a child of the board,
// so hiding the board hides it too, and it is created after the board's card so that it draws over
// it.
SceneObject* BuildCommentForm(Engine& engine, SceneObject* board, const GameContent* content,
                              CommentsManager& manager, const Handle<CommentsManager>& link) {
    SceneObject* form = nullptr;
    SceneObject* card = DimmedCard(engine, board, "SubmitCommentUI", 800.0f, form);
    CardTitle(engine, card, content, "WriteComment", "Write a comment", kFormTitleSize);
    SceneObject* close = CloseButton(engine, card, "SubmitCommentClose");
    const Handle<SceneObject> formLink(form);
    // Back to the list without posting; what was typed stays for the next try.
    Bind(close, [formLink] {
        if (SceneObject* target = formLink.Get()) {
            target->SetActive(false);
        }
    });

    Caption(engine, card, "NameCaption", 134.0f, content, "CommentName", "Your name");
    InputField* user =
        Field(engine, card, "userField", 172.0f, 260.0f, kFieldColor, kUserNameLimit, false, 30.0f);
    // Shares the caption's row: the caption is aligned left and the counter right.
    Counter(engine, card, "UserCounter", 138.0f, *user, kUserNameLimit - kNearTheLimit);
    Caption(engine, card, "CommentCaption", 284.0f, content, "CommentText", "Your comment");
    InputField* text =
        Field(engine, card, "CommentField", 326.0f, 566.0f, kFieldColor, kCommentLimit, true, 28.0f);

    // How much of the comment's room is used, so the limit never comes as a surprise.
    Counter(engine, card, "CommentCounter", 570.0f, *text, 0);

    Label* status = StatusLabel(engine, card, "StatusTxt", 604.0f);
    SceneObject* submit = WideButton(engine, card, "SubmitComment", 78.0f, content, "PostComment", "Post");
    BindTo(submit, link, [](CommentsManager& target) { target.SubmitComment(); });
    // Both fields point at the same Post button, so there is one way to submit whichever field is
    // being edited.
    user->submit = text->submit = Handle<Button>(submit->GetComponent<Button>());

    manager.SubmitCommentUI = Handle<SceneObject>(form);
    manager.userField = Handle<InputField>(user);
    manager.CommentField = Handle<InputField>(text);
    manager.StatusTxt = Handle<Label>(status);
    // Only the pointer is handed over, so the content must outlive the manager.
    manager.gameContent = content;
    return form;
}

// The order matters in two places: the manager has to exist before its handle is taken, and the
// card has to be created before the writing form so that the form lies on top.
void BuildCommentBoard(Engine& engine, SceneObject* canvas, SceneObject* topBar, const GameContent* content) {
    SceneObject* host = engine.CreateObject("CommentsManager");
    auto* manager = host->AddComponent<CommentsManager>();
    const Handle<CommentsManager> link(manager);
    manager->CommentPrefab = Handle<SceneObject>(BuildCommentTemplate(engine));

    SceneObject* board = nullptr;
    SceneObject* card = DimmedCard(engine, canvas, "CommentsUI", 1100.0f, board);
    CardTitle(engine, card, content, "CommentsTitle", "Comments", kBoardTitleSize);
    SceneObject* close = CloseButton(engine, card, "CommentsClose");
    BindTo(close, link, [](CommentsManager& target) { target.SetCommentsUIStatus(false); });

    // The list's window leaves 132 units at the top for the title and 156 at the bottom for the
    // write button.
    SceneObject* viewport = MakeImage(engine, card, "CommentUIScrollRect",
                                      {{0, 0}, {1, 1}, {kListInset, 132}, {-kListInset, -156}},
                                      style::kBackground.WithAlpha(140), 20.0f, true);
    auto* scroll = viewport->AddComponent<ScrollView>();
    SceneObject* list = engine.CreateObject("Content", viewport);
    list->Layout() = Band(0.0f, 0.0f);
    auto* stack = list->AddComponent<VerticalLayout>();
    stack->spacing = 14.0f;
    stack->paddingTop = 12.0f;
    stack->paddingBottom = 12.0f;
    auto* rows = list->AddComponent<CommentListLayout>();
    // The width left for a comment once every inset is taken off: 640 - 48 - 24 - 88 - 22 = 458.
    // It must match the real width of the text label, or the estimated number of lines, and with
    // it the row height, would be off.
    rows->textWidth = kCardWidth - 2.0f * kListInset - 2.0f * kRowInset - kRowTextLeft - kRowTextRight;
    rows->fontSize = kRowTextSize;
    // The part of a row's height that does not depend on its text: 84 + 18 = 102.
    rows->rowChromeHeight = kRowTextTop + kRowTextBottom;
    scroll->content = Handle<SceneObject>(list);

    // Over the empty list, in the middle of it.
    SceneObject* notice = engine.CreateObject("NoCommentUI", card);
    // A box 260 units high around the card's middle. The icon fills the first 120 and the label
    // starts at 140.
    notice->Layout() = {{0, 0.5f}, {1, 0.5f}, {70, -150}, {-70, 110}};
    SceneObject* icon =
        MakeSprite(engine, notice, "Icon", RectTransform::Box({0.5f, 0.0f}, {120, 120}, {0, 60}), "comments");
    icon->GetComponent<Image>()->color = style::kTextMuted.WithAlpha(150);
    TranslatedLabel(engine, notice, "Label", {{0, 0}, {1, 1}, {0, 140}, {0, 0}}, content, "NoComments",
                    "No comments yet. Be the first to say what you think!",
                    {.size = 30.0f, .color = style::kTextMuted});

    SceneObject* write =
        WideButton(engine, card, "WriteComment", 78.0f, content, "WriteComment", "Write a comment");
    BuildCommentForm(engine, board, content, *manager, link);
    // Reads the form from the manager at the press, so it follows the field that BuildCommentForm
    // has filled.
    BindTo(write, link, [](CommentsManager& target) {
        SceneObject* form = target.SubmitCommentUI.Get();
        if (form != nullptr) {
            form->SetActive(true);
        }
    });

    SceneObject* open = TopBarButton(engine, topBar, "CommentsButton", 156.0f, "comments");
    // Content is assigned further down, which is fine because this runs only on a press.
    BindTo(open, link, [](CommentsManager& target) {
        target.SetCommentsUIStatus(true);
        // An empty board says so; once a row exists the rows speak for themselves.
        bool anyRow = false;
        if (const SceneObject* rowsHolder = target.Content.Get()) {
            for (const auto& row : rowsHolder->Children()) {
                // A row waiting to be destroyed is still among the children but no longer counts:
                // with two rows left and both pending, the board is treated as empty.
                anyRow = anyRow || !row->IsPendingDestroy();
            }
        }
        if (!anyRow) {
            target.SetNoCommentUIStatus(true);
        }
    });

    // From here on the manager can reach its widgets; these links and those set by
    // BuildCommentForm together make up its view of the board.
    manager->CommentsUI = Handle<SceneObject>(board);
    manager->NoCommentUI = Handle<SceneObject>(notice);
    manager->Content = Handle<SceneObject>(list);
    manager->CommentUIScrollRect = Handle<ScrollView>(scroll);
}

// Follows the same pattern as the comment board, but with a single panel placed directly on the
// canvas. Opening goes through the submitter, while the close button just switches the panel off
// and leaves the fields as they are.
void BuildSuggestionForm(Engine& engine, SceneObject* canvas, SceneObject* topBar,
                         const GameContent* content) {
    auto* submitter = engine.CreateObject("QuestionSubmitter")->AddComponent<QuestionSubmitter>();
    const Handle<QuestionSubmitter> link(submitter);

    SceneObject* panel = nullptr;
    SceneObject* card = DimmedCard(engine, canvas, "RequestPanel", 900.0f, panel);
    CardTitle(engine, card, content, "SuggestTitle", "Suggest a question", kFormTitleSize);
    SceneObject* close = CloseButton(engine, card, "CloseBtn");
    const Handle<SceneObject> panelLink(panel);
    Bind(close, [panelLink] {
        if (SceneObject* target = panelLink.Get()) {
            target->SetActive(false);
        }
    });
    TranslatedLabel(engine, card, "Prompt", Band(112.0f, 156.0f, kCardInset), content, "WouldYouRather",
                    "Would you rather?", {.size = 28.0f, .color = style::kTextMuted});

    // Each alternative in the colour of the card it would be played on, tall enough for its limit in
    // ordinary words.
    Caption(engine, card, "Choice1Caption", 180.0f, content, "SuggestFirst", "First choice");
    InputField* first = Field(engine, card, "Choice1Field", 222.0f, 392.0f, style::kFirstSide.WithAlpha(90),
                              kChoiceLimit, true, 28.0f);
    Counter(engine, card, "Choice1Counter", 184.0f, *first, kChoiceLimit - kNearTheLimit);
    // The second block repeats the first 236 units lower: caption 180 to 416, field 222 to 458,
    // counter 184 to 420. Move them together to keep both choices alike.
    Caption(engine, card, "Choice2Caption", 416.0f, content, "SuggestSecond", "Second choice");
    InputField* second = Field(engine, card, "Choice2Field", 458.0f, 628.0f, style::kSecondSide.WithAlpha(90),
                               kChoiceLimit, true, 28.0f);
    // Appears at 80 - 8 = 72 code points, as for the first choice.
    Counter(engine, card, "Choice2Counter", 420.0f, *second, kChoiceLimit - kNearTheLimit);

    // The status ends at 700, and the button below it begins at 774 on this card of 900, so a
    // message never runs into it.
    Label* status = StatusLabel(engine, card, "Statustxt", 648.0f);
    SceneObject* submit = WideButton(engine, card, "SubmitBtn", 80.0f, content, "SuggestSend", "Send");
    BindTo(submit, link, [](QuestionSubmitter& target) { target.SubmitChoiceRequest(); });
    first->submit = second->submit = Handle<Button>(submit->GetComponent<Button>());

    SceneObject* open = TopBarButton(engine, topBar, "SuggestButton", 56.0f, "suggest");
    BindTo(open, link, [](QuestionSubmitter& target) { target.OpenRequestPanel(); });

    // The submitter gets the close and send buttons as objects, besides the panel, the status
    // label and both fields.
    submitter->RequestPanel = Handle<SceneObject>(panel);
    submitter->Statustxt = Handle<Label>(status);
    submitter->Choice1Field = Handle<InputField>(first);
    submitter->Choice2Field = Handle<InputField>(second);
    submitter->CloseBtn = Handle<SceneObject>(close);
    submitter->SubmitBtn = Handle<SceneObject>(submit);
    submitter->gameContent = content;
}

} // namespace

// Both builders add to the same canvas and top bar. The suggestion form is created last, so it
// draws above the comment board.
void BuildContributionsUi(Engine& engine, SceneObject* canvas, SceneObject* topBar,
                          const GameContent* content) {
    BuildCommentBoard(engine, canvas, topBar, content);
    BuildSuggestionForm(engine, canvas, topBar, content);
}

} // namespace pellmoor
