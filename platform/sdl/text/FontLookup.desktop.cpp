// The desktop's font lookup (FontLookup.h): fontconfig's choice for a family and weight or for colour
// emoji, and its configuration read on a thread of its own while the window starts.
// Dependencies: fontconfig, at run time.
// Built for the desktop only; the page's is FontLookup.browser.cpp.
#include "platform/sdl/text/FontLookup.h"

#include "engine/io/DynamicLibrary.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace pellmoor::sdl {

namespace {

// fontconfig, opened on first use rather than linked: with FreeType, expat, libpng, zlib and brotli
// behind it, it cost every launch its loading before main(), and a headless run that draws nothing
// never asks for a font. Only the header is compiled against; every call goes through this table.
struct FontConfig {
    FcBool (*Init)();
    FcPattern* (*PatternCreate)();
    void (*PatternDestroy)(FcPattern*);
    FcBool (*PatternAddString)(FcPattern*, const char*, const FcChar8*);
    FcBool (*PatternAddInteger)(FcPattern*, const char*, int);
    FcBool (*PatternAddBool)(FcPattern*, const char*, FcBool);
    FcResult (*PatternGetString)(const FcPattern*, const char*, int, FcChar8**);
    FcResult (*PatternGetBool)(const FcPattern*, const char*, int, FcBool*);
    FcBool (*ConfigSubstitute)(FcConfig*, FcPattern*, FcMatchKind);
    void (*DefaultSubstitute)(FcPattern*);
    FcPattern* (*FontMatch)(FcConfig*, FcPattern*, FcResult*);
};

// Null when fontconfig cannot be had: then no font is found, as when nothing scalable is installed,
// and the renderer says so.
const FontConfig* Fc() {
    static const FunctionTable<FontConfig> loaded =
        LoadFunctionTable<FontConfig>(PELLMOOR_FONTCONFIG_SONAME, [](DynamicLibrary& so, FontConfig& f) {
            return so.Get("FcInit", f.Init) && so.Get("FcPatternCreate", f.PatternCreate) &&
                   so.Get("FcPatternDestroy", f.PatternDestroy) &&
                   so.Get("FcPatternAddString", f.PatternAddString) &&
                   so.Get("FcPatternAddInteger", f.PatternAddInteger) &&
                   so.Get("FcPatternAddBool", f.PatternAddBool) &&
                   so.Get("FcPatternGetString", f.PatternGetString) &&
                   so.Get("FcPatternGetBool", f.PatternGetBool) &&
                   so.Get("FcConfigSubstitute", f.ConfigSubstitute) &&
                   so.Get("FcDefaultSubstitute", f.DefaultSubstitute) && so.Get("FcFontMatch", f.FontMatch);
        });
    return loaded.Get(nullptr);
}

// fontconfig's best match for a pattern that `fill` describes; `read` takes what it needs from the
// match (which may be none) before it is freed, and gives the result.
template <class Fill, class Read>
std::string Match(const Fill& fill, const Read& read) {
    const FontConfig* fc = Fc();
    if (fc == nullptr || fc->Init() == FcFalse) {
        return {};
    }
    FcPattern* pattern = fc->PatternCreate();
    fill(*fc, pattern);
    fc->ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc->DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FontMatch(nullptr, pattern, &result);
    std::string path;
    if (match != nullptr) {
        path = read(*fc, match);
        fc->PatternDestroy(match);
    }
    fc->PatternDestroy(pattern);
    return path;
}

std::string FileOf(const FontConfig& fc, FcPattern* match) {
    FcChar8* file = nullptr;
    if (fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        return reinterpret_cast<const char*>(file);
    }
    return {};
}

} // namespace

std::string FindFontFile(const std::string& family, bool bold, std::string* matchedFamily) {
    return Match(
        [&](const FontConfig& fc, FcPattern* pattern) {
            fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            fc.PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            fc.PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            fc.PatternAddBool(pattern, FC_SCALABLE, FcTrue);
        },
        [&](const FontConfig& fc, FcPattern* match) {
            FcChar8* found = nullptr;
            if (matchedFamily != nullptr &&
                fc.PatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found != nullptr) {
                *matchedFamily = reinterpret_cast<const char*>(found);
            }
            return FileOf(fc, match);
        });
}

std::string FindColorEmojiFile() {
    // Not asked to be scalable: colour emoji fonts are bitmaps at fixed sizes.
    return Match(
        [](const FontConfig& fc, FcPattern* pattern) {
            fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
            fc.PatternAddBool(pattern, FC_COLOR, FcTrue);
        },
        [](const FontConfig& fc, FcPattern* match) {
            // fontconfig always offers something; without a colour font that is a text face.
            FcBool color = FcFalse;
            const bool colored =
                fc.PatternGetBool(match, FC_COLOR, 0, &color) == FcResultMatch && color == FcTrue;
            return colored ? FileOf(fc, match) : std::string();
        });
}

struct FontLookupWarmUp::State {
    std::jthread thread;
};

FontLookupWarmUp::FontLookupWarmUp() : m_State(std::make_unique<State>()) {
    m_State->thread = std::jthread([] {
        if (const FontConfig* fc = Fc()) {
            fc->Init();
        }
    });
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
// SDL opens the display's and the sound system's libraries (X11, ALSA, PulseAudio, D-Bus and the
// rest) by itself and closes them when it quits, which unmaps them before the leak check at exit:
// what they keep in their own globals would be reported as lost, from an unknown module past every
// suppression. In a leak-checked build a closed library stays mapped, as a linked one does.
extern "C" int dlclose(void*) {
    return 0;
}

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
