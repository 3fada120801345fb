// `--check-content`: the loader's checks, then what only the game's faces can tell, that every choice
// fits its card. A text that loads but overflows its card at the smallest size is cut off in play.
#pragma once

#include "game/content/Content.h"

#include <string>

namespace pellmoor {

namespace sdl {
class FontLibrary;
}

// The first choice that overflows its card at the card's smallest font size, as
// "<file>: <JSON pointer>: <reason>"; empty when all fit or no font can measure them.
std::string FirstChoiceOffItsCard(const GameContent& content, sdl::FontLibrary& fonts);

// Checks the content folder; 0 when it is good, 2 with one line on stderr when it is not.
int CheckContent(const std::string& dir);

} // namespace pellmoor
