#include "game/play/QuestionCategory.h"

#include "game/content/Content.h"

namespace pellmoor {

void QuestionCategory::LoadFrom(const CategoryContent& content) {
    questions.clear();
    for (size_t i = 0; i < kLanguageCount; ++i) {
        auto list = std::make_shared<QuestionsList>();
        list->choices.reserve(content.questions[i].size());
        for (const QuestionEntry& entry : content.questions[i]) {
            list->choices.push_back({entry.choice1, entry.choice2, entry.choice1votes, entry.choice2votes});
        }
        questions.push_back({std::string(kLanguageCodes[i]), std::move(list)});
    }
}

} // namespace pellmoor
