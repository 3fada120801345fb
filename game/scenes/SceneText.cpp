/*
 * Joins two steps, so that a label starts with its text for the given key, or the fallback, and
 * then has the translations under that key attached.
 */
#include "game/scenes/SceneText.h"

#include "game/localisation/TranslationManagerForAddedUIs.h"

namespace pellmoor {

Label* TranslatedLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       const GameContent* content, std::string_view key, std::string_view fallback,
                       const TextLook& look) {
    Label* label =
        MakeLabel(engine, parent, std::move(name), rect, TranslatedText(content, key, fallback), look);
    AddTranslations(label, content, key);
    return label;
}

} // namespace pellmoor
