// The language panel: shown whenever its scene starts, closed by a language button or the close
// control, and each closing hands over to the starter sequence (the start-up wipe and ad). That
// sequence steers the whole launch from above this folder, so the menu binds it to SelectionClosed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <optional>
#include <string>

namespace pellmoor {

class SceneObject;

class LanguageChanger : public Component {
public:
    Handle<SceneObject> LanguageUI;
    // Bound at design time: what each closing hands over to, after the panel is hidden.
    std::function<void()> SelectionClosed;

    void OnFirstRun() override;

    // Bound to the language buttons with "English" ... "Italian". The panel closes whatever the
    // name was.
    void SetLanguage(const std::optional<std::string>& langname);
    // Bound to the close control; leaves the language as it is.
    void CloseLanguageSelection();
};

} // namespace pellmoor
