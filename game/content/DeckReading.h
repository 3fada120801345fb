// When a launch that started from the deck's outline (LoadContentOutline) reads the question lists.
// They are most of the content's reading, and no first screen shows a question: one category a
// frame from the third frame on (a page opens its sound in the second), which fits in a frame even
// on a slow phone, and whatever is left before any frame that a press, a key or typed text
// reaches, since that is the only way to the questions.
// Limits: the content must outlive it. Dependencies: the content reader of this folder.
#pragma once

#include "game/content/Content.h"

#include <cstddef>
#include <string>

namespace pellmoor {

class DeckReading {
public:
    // `outline`: whether `content` holds only the outline; otherwise there is nothing left to read.
    DeckReading(GameContent& content, std::string contentDir, bool outline);

    // Before each frame; `reached` says whether a press, a key or typed text reaches it. Returns the
    // fault of a list that turned out faulty (the launch ends then, as a faulty launch does), or
    // nothing.
    std::string BeforeFrame(bool reached);
    // Every list is in: a front end need not ask what reaches the next frame.
    bool Done() const { return m_Read >= m_Content.categories.size(); }

private:
    GameContent& m_Content;
    std::string m_ContentDir;
    std::size_t m_Read; // categories whose lists are in
    std::size_t m_Frames = 0;
};

} // namespace pellmoor
