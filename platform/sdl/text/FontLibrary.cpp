// Finds and opens the game's two faces (FontLibrary.h). Dependencies: SDL2_ttf, the font lookup.
#include "platform/sdl/text/FontLibrary.h"

#include "engine/io/Log.h"
#include "platform/sdl/render/MediaLibraries.h"
#include "platform/sdl/text/FontLookup.h"

#include <algorithm>

namespace pellmoor::sdl {

namespace {
constexpr const char* kFamily = "DejaVu Sans";
// Opening size only; every use sets its own size first.
constexpr int kOpenSize = 32;
// More fixed sizes than any colour emoji face carries.
constexpr int kMaxStrikes = 16;
} // namespace

FontLibrary::FontLibrary(Log& log, bool colorEmoji) {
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
    if (colorEmoji && m_Regular != nullptr) {
        OpenEmoji(FindColorEmojiFile());
    }
}

void FontLibrary::OpenEmoji(const std::string& path) {
    if (path.empty()) {
        return;
    }
    m_Emoji = Text().OpenFont(path.c_str(), 0);
    if (m_Emoji == nullptr) {
        return; // text is drawn as without the face, its boxes included
    }
    // For a bitmap face SDL_ttf reads the size as an index into its fixed sizes and clamps it, so
    // the strikes are the heights seen until an index repeats the last one.
    for (int index = 0; index < kMaxStrikes; ++index) {
        if (Text().SetFontSize(m_Emoji, index) != 0) {
            break;
        }
        const int height = Text().FontHeight(m_Emoji);
        if (!m_EmojiStrikes.empty() && height == m_EmojiStrikes.back()) {
            break;
        }
        m_EmojiStrikes.push_back(height);
    }
    // A scalable colour face would read every index as a point size and never repeat; those tiny
    // sizes are no use, and the bitmap faces Debian ships are what this is for.
    if (m_EmojiStrikes.empty() || m_EmojiStrikes.size() == static_cast<size_t>(kMaxStrikes)) {
        m_EmojiStrikes.clear();
        Text().CloseFont(m_Emoji);
        m_Emoji = nullptr;
        return;
    }
    m_EmojiStrike = static_cast<int>(m_EmojiStrikes.size()) - 1;
}

TTF_Font* FontLibrary::Emoji(int lineHeight, int* strikeHeight) {
    if (m_Emoji == nullptr) {
        return nullptr;
    }
    // Scaling a bitmap down keeps it sharp and scaling it up blurs it, so the smallest strike at
    // least as tall as the line wins, and the largest when none is.
    int pick = -1;
    int largest = 0;
    for (int i = 0; i < static_cast<int>(m_EmojiStrikes.size()); ++i) {
        const int height = m_EmojiStrikes[static_cast<size_t>(i)];
        if (height >= lineHeight && (pick < 0 || height < m_EmojiStrikes[static_cast<size_t>(pick)])) {
            pick = i;
        }
        if (height > m_EmojiStrikes[static_cast<size_t>(largest)]) {
            largest = i;
        }
    }
    if (pick < 0) {
        pick = largest;
    }
    if (pick != m_EmojiStrike && Text().SetFontSize(m_Emoji, pick) == 0) {
        m_EmojiStrike = pick;
    }
    if (strikeHeight != nullptr) {
        *strikeHeight = m_EmojiStrikes[static_cast<size_t>(m_EmojiStrike)];
    }
    return m_Emoji;
}

FontLibrary::~FontLibrary() {
    if (m_Regular != nullptr) {
        Text().CloseFont(m_Regular);
    }
    if (m_Bold != nullptr) {
        Text().CloseFont(m_Bold);
    }
    if (m_Emoji != nullptr) {
        Text().CloseFont(m_Emoji);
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
    if (current != pixelSize && Text().SetFontSize(font, pixelSize) == 0) {
        current = pixelSize;
    }
    return font;
}

} // namespace pellmoor::sdl
