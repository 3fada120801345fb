#include "game/localisation/TranslationManagerForAddedUIs.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/LanguageManager.h"

namespace pellmoor {

void TranslationManagerForAddedUIs::OnUpdate() {
    const std::optional<std::string>& code = LanguageManager::LANGUAGE_NAME.Get();
    Label* label = myText.Get();
    if (!code || label == nullptr) {
        return; // no language yet: the label keeps the text it was built with
    }
    for (size_t i = 0; i < kLanguageCount; ++i) {
        // Only a real change is written, so the renderer's text cache keeps its glyphs.
        if (*code == kLanguageCodes[i] && label->text != translations[i]) {
            label->text = translations[i];
        }
    }
}

TranslationManagerForAddedUIs* AddTranslations(Label* label,
                                               const std::array<std::string, kLanguageCount>& texts) {
    auto* translator = label->Object().AddComponent<TranslationManagerForAddedUIs>();
    translator->myText = Handle<Label>(label);
    translator->translations = texts;
    return translator;
}

TranslationManagerForAddedUIs* AddTranslations(Label* label, const GameContent* content,
                                               std::string_view key) {
    if (content == nullptr) {
        return nullptr; // a scene built without content has nothing to translate with
    }
    if (auto it = content->translations.find(key); it != content->translations.end()) {
        return AddTranslations(label, it->second);
    }
    label->GetEngine().GetLog().Warning("No translations for \"" + std::string(key) + "\" on " +
                                        label->Object().Path());
    return nullptr;
}

} // namespace pellmoor
