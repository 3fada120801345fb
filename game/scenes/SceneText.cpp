#include "game/scenes/SceneText.h"

#include "game/content/Content.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/TranslationManagerForAddedUIs.h"

namespace pellmoor {

size_t CurrentLanguageIndex() {
    const std::optional<std::string>& code = LanguageManager::LANGUAGE_NAME.Get();
    const int index = code ? LanguageIndex(*code) : -1;
    return index < 0 ? 0 : static_cast<size_t>(index);
}

std::string InCurrentLanguage(const std::array<std::string, kLanguageCount>& texts) {
    return texts[CurrentLanguageIndex()];
}

std::string TranslatedText(const GameContent* content, std::string_view key, std::string_view fallback) {
    if (content != nullptr) {
        if (auto it = content->translations.find(key); it != content->translations.end()) {
            return InCurrentLanguage(it->second);
        }
    }
    return std::string(fallback);
}

Label* TranslatedLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       const GameContent* content, std::string_view key, std::string_view fallback,
                       float fontSize, bool bold, Color color) {
    Label* label = MakeLabel(engine, parent, std::move(name), rect, TranslatedText(content, key, fallback),
                             fontSize, bold, color);
    AddTranslations(label, content, key);
    return label;
}

} // namespace pellmoor
