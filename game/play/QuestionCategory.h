// The question content as the game controller sees it: one category holds one list of dilemmas per
// language. The lists are read-only assets shared by whoever plays them; nothing at run time edits
// them, which is why the player's own vote never sticks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/Content.h"

#include <memory>
#include <string>
#include <vector>

namespace pellmoor {

// One dilemma. A count of 0 or less means no count is stored for that side.
using Choices = QuestionEntry;

struct QuestionsList {
    // In play order; never empty in shipped content. The loaded content's own list: the content
    // outlives every scene (RegisterGame), so a category refers to it instead of copying it.
    const std::vector<Choices>& choices;
};

struct Language {
    std::string LanguageName; // "EN", "ES", ...
    std::shared_ptr<const QuestionsList> Questions;
};

class QuestionCategory : public Component {
public:
    std::vector<Language> questions;

    // One list per language of the loaded content, in the content's language order; `content`
    // must outlive the lists (the loaded content outlives the engine's run).
    void LoadFrom(const CategoryContent& content);
};

struct Categories {
    std::string CategoryName; // the key the category buttons pass, "STANDARD" for the standard one
    Handle<QuestionCategory> category;
};

} // namespace pellmoor
