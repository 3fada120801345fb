// Keeps one label in the current language. It looks the code up every frame instead of waiting to be
// told, so a language picked anywhere shows on every translated label by the next frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/Content.h"

#include <array>
#include <string>
#include <string_view>

namespace pellmoor {

class Label;

class TranslationManagerForAddedUIs : public Component {
public:
    Handle<Label> myText;
    // EN ES PT DE FR IT.
    std::array<std::string, kLanguageCount> translations;

    void OnUpdate() override;
};

// Scene building: puts a translator with these six texts on the label's object.
TranslationManagerForAddedUIs* AddTranslations(Label* label,
                                               const std::array<std::string, kLanguageCount>& texts);
// The same with the texts of `key` in the content's translations. Without content or without the key
// the label keeps the text it was built with; a key the content lacks is logged.
TranslationManagerForAddedUIs* AddTranslations(Label* label, const GameContent* content,
                                               std::string_view key);

} // namespace pellmoor
