// Texts in the language in force, English when none is set yet: what scenes and the managers they
// hold both read, so it lives below the scene builders.
#pragma once

#include "game/content/Content.h"

#include <array>
#include <string>
#include <string_view>

namespace pellmoor {

// Index into the six-language arrays of the content (EN ES PT DE FR IT).
size_t CurrentLanguageIndex();
// The translation of `key`, or `fallback` when the content has none.
std::string TranslatedText(const GameContent* content, std::string_view key, std::string_view fallback);
std::string InCurrentLanguage(const std::array<std::string, kLanguageCount>& texts);

} // namespace pellmoor
