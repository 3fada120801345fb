/*
 * Rebuilds a category's lists from the loaded content, pairing language code i with question list
 * i, so both must keep the same order.
 */
#include "game/play/QuestionCategory.h"

#include "game/content/Content.h"

namespace pellmoor {

void QuestionCategory::LoadFrom(const CategoryContent& content) {
    questions.clear();
    for (size_t i = 0; i < kLanguageCount; ++i) {
        questions.push_back({std::string(kLanguageCodes[i]),
                             std::make_shared<const QuestionsList>(QuestionsList{content.questions[i]})});
    }
}

} // namespace pellmoor
