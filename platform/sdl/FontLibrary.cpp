// Finds and opens the game's two faces (FontLibrary.h). Dependencies: SDL2_ttf, fontconfig.
#include "platform/sdl/FontLibrary.h"

#include "engine/io/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace pellmoor::sdl {

namespace {
constexpr const char* kFamily = "DejaVu Sans";
// Opening size only; every use sets its own size first.
constexpr int kOpenSize = 32;
} // namespace

std::string FindFontFile(const std::string& family, bool bold, std::string* matchedFamily) {
    if (FcInit() == FcFalse) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcChar8* found = nullptr;
        if (matchedFamily != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            found != nullptr) {
            *matchedFamily = reinterpret_cast<const char*>(found);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

FontLibrary::FontLibrary(Log& log) {
    if (TTF_Init() != 0) {
        log.Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    m_TtfReady = true;
    std::string regularFamily;
    std::string boldFamily;
    m_RegularPath = FindFontFile(kFamily, false, &regularFamily);
    m_BoldPath = FindFontFile(kFamily, true, &boldFamily);
    if (m_RegularPath.empty() || m_BoldPath.empty()) {
        log.Error("Text cannot be drawn: fontconfig found no scalable font (install fonts-dejavu-core)");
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

FontLibrary::~FontLibrary() {
    if (m_Regular != nullptr) {
        TTF_CloseFont(m_Regular);
    }
    if (m_Bold != nullptr) {
        TTF_CloseFont(m_Bold);
    }
    if (m_TtfReady) {
        TTF_Quit();
    }
}

TTF_Font* FontLibrary::Open(const std::string& path, Log& log) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), kOpenSize);
    if (font == nullptr) {
        log.Error("Text cannot be drawn: cannot open the font " + path + ": " + TTF_GetError());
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
    if (current != pixelSize && TTF_SetFontSize(font, pixelSize) == 0) {
        current = pixelSize;
    }
    return font;
}

} // namespace pellmoor::sdl

#if defined(__SANITIZE_ADDRESS__)
#define PELLMOOR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLMOOR_LEAK_CHECKED 1
#endif
#endif
#ifdef PELLMOOR_LEAK_CHECKED
// The one list of leaks that are not ours, for LeakSanitizer at exit; without it a sanitizer build
// would fail every window run for memory system libraries keep on purpose. Defined here because this
// file is always linked in wherever fontconfig is used. Add a line only with its reason:
// - libfontconfig.so: a few hundred bytes lost once while it parses its configuration files,
//   whoever calls it; they stay lost even after FcFini.
// - libdbus-1.so: about a kilobyte that SDL's D-Bus connection (screen saver and input method
//   support in the X11 video driver) leaves in libdbus's process-wide tables; libdbus frees it only
//   in dbus_shutdown, which SDL calls only when a hint asks it to.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
