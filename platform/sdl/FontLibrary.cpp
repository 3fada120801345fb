// Finds and opens the game's two faces (FontLibrary.h). Dependencies: SDL2_ttf, the font lookup.
#include "platform/sdl/FontLibrary.h"

#include "engine/io/Log.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/MediaLibraries.h"

#include <algorithm>

namespace pellmoor::sdl {

namespace {
// Starts SDL_ttf, finds the two font files and opens each once; Face then resizes and hands out
// the shared font objects. The constructor returns at the first step that fails, and the null
// pointers left behind are what Face and Available go by. Since both files must be found before
// either is opened, a failed lookup leaves no face at all, while a failed open costs just that
// one.
constexpr const char* kFamily = "DejaVu Sans";
// Opening size only; every use sets its own size first.
constexpr int kOpenSize = 32;
} // namespace

FontLibrary::FontLibrary(Log& log) {
    if (Text().Init() != 0) {
        log.Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + SDL_GetError());
        return;
    }
    m_TtfReady = true;
    std::string regularFamily;
    std::string boldFamily;
    m_RegularPath = FindFontFile(kFamily, false, &regularFamily);
    m_BoldPath = FindFontFile(kFamily, true, &boldFamily);
    if (m_RegularPath.empty() || m_BoldPath.empty()) {
        log.Error("Text cannot be drawn: no scalable font was found (install fonts-dejavu-core)");
        return;
    }
    if (regularFamily != kFamily || boldFamily != kFamily) {
        log.Warning("DejaVu Sans is not installed; writing with " + regularFamily +
                    " instead (install fonts-dejavu-core)");
    }
    m_Regular = Open(m_RegularPath, log);
    m_Bold = Open(m_BoldPath, log);
    m_RegularSize = m_BoldSize = kOpenSize;
}

// Fonts are closed before Quit because they belong to the running library. Quit is paired with a
// successful Init only, which m_TtfReady records.
FontLibrary::~FontLibrary() {
    if (m_Regular != nullptr) {
        Text().CloseFont(m_Regular);
    }
    if (m_Bold != nullptr) {
        Text().CloseFont(m_Bold);
    }
    if (m_TtfReady) {
        Text().Quit();
    }
}

TTF_Font* FontLibrary::Open(const std::string& path, Log& log) {
    TTF_Font* font = Text().OpenFont(path.c_str(), kOpenSize);
    if (font == nullptr) {
        log.Error("Text cannot be drawn: cannot open the font " + path + ": " + SDL_GetError());
    }
    return font;
}

TTF_Font* FontLibrary::Face(bool bold, int pixelSize) {
    TTF_Font* font = bold ? m_Bold : m_Regular;
    if (font == nullptr) {
        return nullptr;
    }
    pixelSize = std::max(pixelSize, 1);
    int& current = bold ? m_BoldSize : m_RegularSize;
    // The recorded size changes only on success, so a failed resize is tried again at the next
    // call. A pointer handed out earlier for the same face changes size too.
    if (current != pixelSize && Text().SetFontSize(font, pixelSize) == 0) {
        current = pixelSize;
    }
    return font;
}

} // namespace pellmoor::sdl
