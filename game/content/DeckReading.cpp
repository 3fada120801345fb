// Reading the question lists after the outline (DeckReading.h).
#include "game/content/DeckReading.h"

#include <utility>

namespace pellmoor {

DeckReading::DeckReading(GameContent& content, std::string contentDir, bool outline)
    : m_Content(content), m_ContentDir(std::move(contentDir)),
      m_Read(outline ? 0 : content.categories.size()) {}

std::string DeckReading::BeforeFrame(bool reached) {
    std::vector<CategoryContent>& categories = m_Content.categories;
    const std::size_t frame = m_Frames++;
    // The frame index starts at zero, so frames 0 and 1 read nothing unless input reaches them;
    // frame 2 reads the first list.
    if (Done() || (!reached && frame < 2)) {
        return {};
    }
    std::string fault;
    do {
        fault = LoadCategoryQuestions(m_ContentDir, categories[m_Read++]);
    } while (reached && fault.empty() && m_Read < categories.size());
    return fault;
}

} // namespace pellmoor
