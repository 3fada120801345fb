// The "suggest a question" form: two alternatives, a submit button and a close control. A complete
// suggestion is thanked on screen, the form locks for four seconds and then closes itself. The texts
// go nowhere: they are wiped as the thanks appear. Three suggestions per app run.
#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "game/play/Singleton.h"

#include <cstdint>
#include <string>

namespace pellmoor {

struct GameContent;
class InputField;
class Label;
class SceneObject;

class QuestionSubmitter : public Singleton<QuestionSubmitter> {
public:
    static constexpr std::int32_t kMaxSubmissions = 3;
    static constexpr double kClosePanelDelay = 4.0;

    // Suggestions accepted since launch; counts across scene loads, never stored.
    static inline ProcessState<std::int32_t> QuestionsSubmittedCount{0};

    // Design-time links
    Handle<SceneObject> RequestPanel;
    Handle<Label> Statustxt;
    Handle<InputField> Choice1Field;
    Handle<InputField> Choice2Field;
    // Only shown and hidden here; what it does is scene wiring.
    Handle<SceneObject> CloseBtn;
    Handle<SceneObject> SubmitBtn;
    // Where the messages find their translations; without it they show in English.
    const GameContent* gameContent = nullptr;

    void OnFirstRun() override;

    void OpenRequestPanel();
    void SubmitChoiceRequest();
    // Shows the message, in the current language, and wipes both fields, whatever the message is.
    void ChangeResultTxt(const std::string& result);
    void ResetFields();

private:
    Routine DelayClosePanel();

    // Set from an accepted suggestion until the form has been reset.
    bool submitted = false;
};

} // namespace pellmoor
