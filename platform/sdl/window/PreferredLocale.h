// The player's preferred locale as SDL reports it (the desktop's language settings, or the phone's
// on mobile). Needs SDL 2.0.14 or later; an empty answer means the platform told us nothing.
#pragma once

#include <string>

namespace pellmoor::sdl {

// The first preferred locale as "language" or "language-COUNTRY", e.g. "de-AT"; "" when unknown.
std::string PreferredLocale();

} // namespace pellmoor::sdl
