// Keeps the comment list tidy: each row grows with its comment, and the rows stack under each other
// in the order they were posted. The engine has no text metrics outside the renderer, so a row's
// height comes from a word-wrap estimate in whole code points; the comment label shrinks its font for
// the rare text that runs wider than the estimate (long runs of wide letters), so nothing spills out.
#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace pellmoor {

class CommentListLayout : public Component {
public:
    // Design-time settings, matched to the row template.
    float textWidth = 480.0f;      // canvas pixels the comment label wraps in
    float fontSize = 26.0f;        // the comment label's size
    float glyphWidth = 0.56f;      // a generous average advance, in font sizes
    float lineHeight = 1.2f;       // line skip, in font sizes
    float rowChromeHeight = 80.0f; // everything in a row but the comment's lines
    float minRowHeight = 112.0f;

    // Runs in the frame's update step, so a row posted by a tap is in place before it is drawn.
    void OnUpdate() override;

    // Lines `text` takes when wrapped at `perLine` code points a line: words move to the next line
    // whole, words longer than a line are cut, and every line break starts a line. At least 1.
    static int EstimateLines(std::string_view text, int perLine);
    float RowHeightFor(std::string_view text) const;
};

} // namespace pellmoor
