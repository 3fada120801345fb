/*
 * Sizes the comment rows and then has them stacked. On each update, OnUpdate gives every child
 * that has a Comment and a label the height from RowHeightFor, which multiplies the line count of
 * EstimateLines by the line skip. Arrange comes last, so it works with the new heights.
 */
#include "game/contributions/CommentListLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/io/Utf8.h"
#include "engine/ui/Widgets.h"
#include "game/contributions/Comment.h"

#include <algorithm>
#include <cmath>

namespace pellmoor {

namespace {

// Lines one paragraph (no line breaks inside) takes.
int ParagraphLines(std::string_view paragraph, int perLine) {
    int lines = 1;
    int used = 0;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t space = paragraph.find(' ', at);
        const size_t end = space == std::string_view::npos ? paragraph.size() : space;
        int word = static_cast<int>(CodePointCount(paragraph.substr(at, end - at)));
        at = end + 1;
        if (word == 0) {
            continue; // runs of spaces collapse where lines wrap
        }
        // The 1 is the space between words. At 10 a line, 5 used plus a word of 4 makes exactly 10
        // and fits; a word of 5 would start a new line.
        if (used > 0 && used + 1 + word <= perLine) {
            used += 1 + word;
            continue;
        }
        if (used > 0) {
            ++lines;
        }
        // A word longer than a line is broken wherever it runs out of room.
        while (word > perLine) {
            word -= perLine;
            ++lines;
        }
        used = word;
    }
    return lines;
}

} // namespace

int CommentListLayout::EstimateLines(std::string_view text, int perLine) {
    // At least 1, or the loop that cuts long words would never shrink them and never end.
    perLine = std::max(1, perLine);
    int lines = 0;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        lines +=
            ParagraphLines(text.substr(at, end == std::string_view::npos ? text.npos : end - at), perLine);
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return lines;
}

float CommentListLayout::RowHeightFor(std::string_view text) const {
    // With the default settings, 480 / (26 * 0.56) is 32.97, so 32 code points a line. One line
    // then needs 80 + 32 = 112, just the minimum height, and three need 80 + 94 = 174.
    const int perLine = static_cast<int>(std::floor(textWidth / std::max(1.0f, fontSize * glyphWidth)));
    const float lines = static_cast<float>(EstimateLines(text, perLine));
    return std::max(minRowHeight, rowChromeHeight + std::ceil(lines * fontSize * lineHeight));
}

void CommentListLayout::OnUpdate() {
    for (const auto& child : Object().Children()) {
        const Comment* row = child->GetComponent<Comment>();
        const Label* text = row != nullptr ? row->CommentTxt.Get() : nullptr;
        if (text == nullptr) {
            continue;
        }
        RectTransform& rect = child->Layout();
        rect.offsetMax.y = rect.offsetMin.y + RowHeightFor(text->text);
    }
    if (auto* stack = Object().GetComponent<VerticalLayout>()) {
        stack->Arrange();
    }
}

} // namespace pellmoor
