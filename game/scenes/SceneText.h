// Labels whose text follows the language in force: built in it, and kept in it from then on.
#pragma once

#include "game/content/Content.h"
#include "game/localisation/LanguageText.h"
#include "game/scenes/SceneStyle.h"

#include <string>
#include <string_view>

namespace pellmoor {

// A label whose six texts come from the content under `key`; built in the language in force, and
// kept in it from then on.
Label* TranslatedLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       const GameContent* content, std::string_view key, std::string_view fallback,
                       const TextLook& look);

} // namespace pellmoor
