// Covers every change of screen with the full-screen transition and runs one waiting action (swap
// a panel, load a scene) at the moment the clip itself says the screen is covered. The clips call
// CloseTransition through an animation event, so the action can never run early or late relative
// to what the player sees.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <functional>
#include <string_view>

namespace pellmoor {

class SceneObject;

class UITransitionManager : public Component {
public:
    static inline ProcessState<Handle<UITransitionManager>> instance{};

    Handle<Animation> TransitionAnim;
    Handle<SceneObject> TransitionUI;

    void OnCreate() override;
    void OnFirstRun() override;
    bool OnMessage(std::string_view name, std::string_view argument) override;

    // Covers, runs the callback, uncovers: a change of screen within a scene.
    void ShowTransition(std::function<void()> callback);
    // Covers and runs the callback: the callback loads a scene, which uncovers on its own.
    void ShowCloseTransition(std::function<void()> callback);
    void ShowOpenTransition();
    // The clips' event: runs the waiting callback once.
    void CloseTransition();

private:
    void Begin(std::string_view clip, std::function<void()> callback);

    std::function<void()> TransitionCallback;
};

} // namespace pellmoor
