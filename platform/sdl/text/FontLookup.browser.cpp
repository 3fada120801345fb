// The page's fonts: the game ships its two faces in the preloaded files, so the lookup is a name.
// Built for the browser only; the desktop's is FontLookup.desktop.cpp.
#include "platform/sdl/text/FontLookup.h"

namespace pellmoor::sdl {

struct FontLookupWarmUp::State {};

std::string FindFontFile(const std::string& family, bool bold, std::string* matchedFamily) {
    if (matchedFamily != nullptr) {
        *matchedFamily = family;
    }
    return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
}

// The colour emoji font is ten times the page's first download, so the page goes without it and
// draws what DejaVu lacks as boxes.
std::string FindColorEmojiFile() {
    return {};
}

FontLookupWarmUp::FontLookupWarmUp() = default;
FontLookupWarmUp::~FontLookupWarmUp() = default;

void FontLookupWarmUp::Wait() {}

} // namespace pellmoor::sdl
