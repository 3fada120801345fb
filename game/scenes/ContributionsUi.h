// The gameplay scene's player contributions, built in code: the comments and suggestion buttons in
// the top bar, the comment board with its writing form, and the question suggestion form.
#pragma once

namespace pellmoor {

class Engine;
class SceneObject;
struct GameContent;

// Call after the question screen is built and before the pause panel, so the forms draw over play
// and the pause panel over the forms.
void BuildContributionsUi(Engine& engine, SceneObject* canvas, SceneObject* topBar,
                          const GameContent* content);

} // namespace pellmoor
