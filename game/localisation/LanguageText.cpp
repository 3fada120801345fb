/*
 * Turns the language code in force into an array index and picks the matching text, with index 0
 * standing in for an unset code or a negative index.
 */
#include "game/localisation/LanguageText.h"

#include "game/localisation/LanguageManager.h"

namespace pellmoor {

size_t CurrentLanguageIndex() {
    const std::optional<std::string>& code = LanguageManager::LANGUAGE_NAME.Get();
    const int index = code ? LanguageIndex(*code) : -1;
    return index < 0 ? 0 : static_cast<size_t>(index);
}

std::string InCurrentLanguage(const std::array<std::string, kLanguageCount>& texts) {
    return texts[CurrentLanguageIndex()];
}

// The fallback covers missing content or a missing key; an entry that exists is returned as it
// stands.
std::string TranslatedText(const GameContent* content, std::string_view key, std::string_view fallback) {
    if (content != nullptr) {
        if (auto it = content->translations.find(key); it != content->translations.end()) {
            return InCurrentLanguage(it->second);
        }
    }
    return std::string(fallback);
}

} // namespace pellmoor
