// The full-screen wipe that every scene carries, with its three clips: "WholeTransition" covers,
// signals and uncovers; "CloseTransition" covers and signals (its callback loads a scene);
// "OpenTransition" uncovers, and plays by itself when the scene starts, so each scene opens from
// behind the wipe that closed the one before.
#pragma once

namespace pellmoor {

class Engine;
class UITransitionManager;

inline constexpr int kTransitionSortOrder = 100;
// Seconds from a clip's start to the moment the screen is fully covered.
inline constexpr double kTransitionCoverSeconds = 0.4;

UITransitionManager* BuildTransitionOverlay(Engine& engine);

} // namespace pellmoor
