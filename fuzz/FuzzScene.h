// Shared by the fuzz targets that need an engine: a private scratch folder for stored settings and
// a small two-scene game with every kind of widget the driver answers about (buttons, labels, input
// fields, a scroll list, an animation, a hidden panel, two objects of one name, a scene switch and a
// quit button), so a command line can reach every branch of the driver in a few frames.
#pragma once

#include <string>
#include <string_view>

namespace pellmoor {
class Engine;
}

namespace pellmoor::fuzz {

// A fresh folder under /dev/shm (else the temporary folder), removed when the process exits: fuzz
// runs write it thousands of times a second and must not wear a disk or leave litter behind.
std::string ScratchDir(std::string_view name);

// Removes everything inside the folder, keeping the folder.
void EmptyDir(const std::string& dir);

inline constexpr int kSmallSceneIndex = 0;
inline constexpr int kOtherSceneIndex = 1;
inline constexpr int kFieldLimit = 24;

// Registers "Small" (index 0) and "Other" (index 1); the caller starts one.
void RegisterFuzzScenes(Engine& engine);

} // namespace pellmoor::fuzz
