// A spotlight: the screen dims except for a rounded hole around one control, cut out of the dim by
// a mask and a CutoutMaskUI, to show a new player where to start. It follows the control as it
// moves (the category list scrolls), fades in once the control has settled, gently pulses, and
// fades away by itself. It never takes a press, so the player can tap through it anywhere.
// Shown the first time its scene is visited in a launch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <string_view>

namespace pellmoor {

class Engine;
class SceneObject;

class CutoutSpotlight : public Component {
public:
    // Whether a spotlight has been shown in this launch.
    static inline ProcessState<bool> Shown{false};

    Handle<SceneObject> Target; // the control in the light
    Handle<SceneObject> Hole;   // the mask: its rounded rect is the hole
    Handle<SceneObject> Dim;    // the cut-out dim under the mask
    float Padding = 14.0f;      // light around the target, canvas pixels

    void OnFirstRun() override;
    void OnUpdate() override;
    bool OnMessage(std::string_view name, std::string_view argument) override;

private:
    void Place();
};

// A spotlight over `panel` on its first category card; nothing when the panel has no card.
SceneObject* BuildCategorySpotlight(Engine& engine, SceneObject* panel);

} // namespace pellmoor
