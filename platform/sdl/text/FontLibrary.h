// The two faces the game writes with, DejaVu Sans and DejaVu Sans Bold, found through fontconfig and
// opened once through SDL2_ttf. One TTF_Font per face is resized on demand: text is rasterised only
// when a string texture is missing from the cache, so the glyph cache that a resize drops is not
// worth a font object per size. When fontconfig offers some other family the game still writes, in
// that family, and says so once; with no font at all text is not drawn and that is logged once.
// Beside them a colour emoji face, when one is installed, for what DejaVu lacks (TextCache falls
// back to it glyph by glyph). Such faces are bitmaps at a few fixed sizes: Emoji() picks the strike
// nearest a line's height and the caller scales it. Without one, nothing is logged and text is drawn
// as before, with DejaVu's boxes.
// Dependencies: SDL2_ttf (TTF_Init is reference counted, so several libraries can coexist), the font
// lookup of FontLookup.h.
#pragma once

#include <string>
#include <vector>

struct _TTF_Font;

namespace pellmoor {
class Log;
}

namespace pellmoor::sdl {

class FontLibrary {
public:
    // `colorEmoji` false leaves the emoji face out, as on a system without one.
    explicit FontLibrary(Log& log, bool colorEmoji = true);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at this pixel size (the em height), or null when no font could be opened.
    _TTF_Font* Face(bool bold, int pixelSize);
    bool Available() const { return m_Regular != nullptr && m_Bold != nullptr; }
    const std::string& RegularPath() const { return m_RegularPath; }
    const std::string& BoldPath() const { return m_BoldPath; }
    // The emoji face at its strike nearest `lineHeight` pixels (the smallest at least that tall, else
    // the largest), or null without one. `strikeHeight` receives that strike's line height.
    _TTF_Font* Emoji(int lineHeight, int* strikeHeight);
    bool HasEmoji() const { return m_Emoji != nullptr; }

private:
    static _TTF_Font* Open(const std::string& path, Log& log);
    void OpenEmoji(const std::string& path);

    bool m_TtfReady = false;
    std::string m_RegularPath;
    std::string m_BoldPath;
    _TTF_Font* m_Regular = nullptr;
    _TTF_Font* m_Bold = nullptr;
    int m_RegularSize = 0;
    int m_BoldSize = 0;
    _TTF_Font* m_Emoji = nullptr;
    std::vector<int> m_EmojiStrikes; // line height of each fixed size, by SDL_ttf's size index
    int m_EmojiStrike = -1;
};

} // namespace pellmoor::sdl
