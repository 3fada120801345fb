// Label texts in the language in force when a scene is built, English when none is set yet.
#pragma once

#include "game/content/Content.h"
#include "game/scenes/SceneStyle.h"

#include <array>
#include <string>
#include <string_view>

namespace pellmoor {

// Index into the six-language arrays of the content (EN ES PT DE FR IT).
size_t CurrentLanguageIndex();
// The translation of `key`, or `fallback` when the content has none.
std::string TranslatedText(const GameContent* content, std::string_view key, std::string_view fallback);
std::string InCurrentLanguage(const std::array<std::string, kLanguageCount>& texts);

// A label whose six texts come from the content under `key`; built in the language in force, and
// kept in it from then on.
Label* TranslatedLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       const GameContent* content, std::string_view key, std::string_view fallback,
                       float fontSize, bool bold, Color color = style::kText);

} // namespace pellmoor
