// The two faces the game writes with, DejaVu Sans and DejaVu Sans Bold, found through fontconfig and
// opened once through SDL2_ttf. One TTF_Font per face is resized on demand: text is rasterised only
// when a string texture is missing from the cache, so the glyph cache that a resize drops is not
// worth a font object per size. When fontconfig offers some other family the game still writes, in
// that family, and says so once; with no font at all text is not drawn and that is logged once.
// Dependencies: SDL2_ttf (TTF_Init is reference counted, so several libraries can coexist), the font
// lookup of FontLookup.h.
#pragma once

#include <string>

struct _TTF_Font;

namespace pellmoor {
class Log;
}

namespace pellmoor::sdl {

class FontLibrary {
public:
    explicit FontLibrary(Log& log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at this pixel size (the em height), or null when no font could be opened.
    _TTF_Font* Face(bool bold, int pixelSize);
    bool Available() const { return m_Regular != nullptr && m_Bold != nullptr; }
    const std::string& RegularPath() const { return m_RegularPath; }
    const std::string& BoldPath() const { return m_BoldPath; }

private:
    static _TTF_Font* Open(const std::string& path, Log& log);

    bool m_TtfReady = false;
    std::string m_RegularPath;
    std::string m_BoldPath;
    _TTF_Font* m_Regular = nullptr;
    _TTF_Font* m_Bold = nullptr;
    int m_RegularSize = 0;
    int m_BoldSize = 0;
};

} // namespace pellmoor::sdl
