// Where the game's font files are. On a desktop fontconfig picks them (FontLookup.desktop.cpp); the
// page ships its fonts beside the game and names them (FontLookup.browser.cpp).
// Dependencies: none in this header.
#pragma once

#include <memory>
#include <string>

namespace pellmoor::sdl {

// The file for a family and weight; empty when there is nothing scalable at all. `matchedFamily`
// receives the family of the file picked, which may differ from the one asked for.
std::string FindFontFile(const std::string& family, bool bold, std::string* matchedFamily = nullptr);

// The colour emoji face that text falls back to for what the game's faces lack; empty when no
// colour font is installed (never a monochrome stand-in: its glyphs would only repeat the boxes).
std::string FindColorEmojiFile();

// Prepares the lookup beside other start-up work, so the first FindFontFile after Wait() is quick.
// Waits by itself when it goes.
class FontLookupWarmUp {
public:
    FontLookupWarmUp();
    ~FontLookupWarmUp();
    FontLookupWarmUp(const FontLookupWarmUp&) = delete;
    FontLookupWarmUp& operator=(const FontLookupWarmUp&) = delete;
    void Wait();

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace pellmoor::sdl
