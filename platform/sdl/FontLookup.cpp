// The desktop's font lookup (FontLookup.h): fontconfig's choice for a family and weight or for colour
// emoji, and its configuration read on a thread of its own while the window starts.
// Dependencies: fontconfig.
#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace pellmoor::sdl {

namespace {

// fontconfig's best match for a pattern that `fill` describes; `read` takes what it needs from the
// match (which may be none) before it is freed, and gives the result.
template <class Fill, class Read>
std::string Match(const Fill& fill, const Read& read) {
    if (FcInit() == FcFalse) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    fill(pattern);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match != nullptr) {
        path = read(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

std::string FileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        return reinterpret_cast<const char*>(file);
    }
    return {};
}

} // namespace

std::string FindFontFile(const std::string& family, bool bold, std::string* matchedFamily) {
    return Match(
        [&](FcPattern* pattern) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        },
        [&](FcPattern* match) {
            FcChar8* found = nullptr;
            if (matchedFamily != nullptr &&
                FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found != nullptr) {
                *matchedFamily = reinterpret_cast<const char*>(found);
            }
            return FileOf(match);
        });
}

std::string FindColorEmojiFile() {
    // Not asked to be scalable: colour emoji fonts are bitmaps at fixed sizes.
    return Match(
        [](FcPattern* pattern) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
            FcPatternAddBool(pattern, FC_COLOR, FcTrue);
        },
        [](FcPattern* match) {
            // fontconfig always offers something; without a colour font that is a text face.
            FcBool color = FcFalse;
            const bool colored =
                FcPatternGetBool(match, FC_COLOR, 0, &color) == FcResultMatch && color == FcTrue;
            return colored ? FileOf(match) : std::string();
        });
}

struct FontLookupWarmUp::State {
    std::jthread thread;
};

FontLookupWarmUp::FontLookupWarmUp() : m_State(std::make_unique<State>()) {
    m_State->thread = std::jthread([] { FcInit(); });
}

FontLookupWarmUp::~FontLookupWarmUp() = default;

void FontLookupWarmUp::Wait() {
    if (m_State->thread.joinable()) {
        m_State->thread.join();
    }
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
// file is linked in wherever fontconfig is used. Add a line only with its reason:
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
