// The question content as the game controller sees it: one category holds one list of dilemmas per
// language. The lists are read-only assets shared by whoever plays them; nothing at run time edits
// them, which is why the player's own vote never sticks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

struct CategoryContent;

// One dilemma. A count of 0 or less means no count is stored for that side.
struct Choices {
    std::string choice1;
    std::string choice2;
    std::int32_t choice1votes = 0;
    std::int32_t choice2votes = 0;
};

struct QuestionsList {
    std::vector<Choices> choices; // in play order; never empty in shipped content
};

struct Language {
    std::string LanguageName; // "EN", "ES", ...
    std::shared_ptr<const QuestionsList> Questions;
};

class QuestionCategory : public Component {
public:
    std::vector<Language> questions;

    // Fills one list per language of the loaded content, in the content's language order.
    void LoadFrom(const CategoryContent& content);
};

struct Categories {
    std::string CategoryName; // the key the category buttons pass, "STANDARD" for the standard one
    Handle<QuestionCategory> category;
};

} // namespace pellmoor
