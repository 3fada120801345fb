/*
 * Shows the language panel at scene start and sends both a pick and a plain close through
 * CloseLanguageSelection, so both hand over alike.
 */
#include "game/localisation/LanguageChanger.h"

#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "game/localisation/LanguageManager.h"

namespace pellmoor {

void LanguageChanger::OnFirstRun() {
    if (SceneObject* panel = LanguageUI.Get()) {
        panel->SetActive(true);
    }
}

void LanguageChanger::SetLanguage(const std::optional<std::string>& langname) {
    if (LanguageManager* manager = LanguageManager::instance.Live()) {
        manager->SetLanguage(langname);
    } else {
        GetLog().Warning("No LanguageManager in the scene; the language stays as it was");
    }
    CloseLanguageSelection();
}

void LanguageChanger::CloseLanguageSelection() {
    if (SceneObject* panel = LanguageUI.Get()) {
        panel->SetActive(false);
    }
    // Calling an empty std::function throws, so an unbound one is skipped. The hand-over does not
    // depend on a panel being linked.
    if (SelectionClosed) {
        SelectionClosed();
    }
}

} // namespace pellmoor
