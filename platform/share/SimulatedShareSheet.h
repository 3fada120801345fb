// The app's share sheet: records each share as service "share", call "Share" with its title and
// text (the driver's `services`), and shows `ShareSheet` on the top layer: a sheet rising from the
// bottom with the title, the text, a `Copy` control that puts the text on the clipboard, and a
// `Close` control. A new share replaces a sheet that is still open. Control texts follow the
// device's language. Limits: no apps to pick from; copying is the one way out besides closing.
// Dependencies: the engine's objects, widgets and animation; a Clipboard; platform/device.
#pragma once

#include "engine/core/Handle.h"
#include "platform/share/ShareSheet.h"

namespace pellmoor {

class Clipboard;
class Engine;
class SceneObject;

class SimulatedShareSheet final : public ShareSheet {
public:
    // `clipboard` may be null: "Copy" then copies nothing and says so in the log.
    SimulatedShareSheet(Engine& engine, Clipboard* clipboard) : m_Engine(engine), m_Clipboard(clipboard) {}
    void Share(const ShareRequest& request) override;

private:
    Engine& m_Engine;
    Clipboard* m_Clipboard;
    Handle<SceneObject> m_Open;
};

} // namespace pellmoor
