// The window's display start-up (DisplayStartup.h).
// Sections: video hints, SDL's X11 libraries and the GPU check; the environment (the compose table,
// the session bus); the early display and its hand-over; the renderer.
#include "platform/sdl/window/DisplayStartup.h"

#include "engine/io/DynamicLibrary.h"
#include "platform/sdl/audio/MixerLibrary.h"
#include "platform/sdl/text/FontLookup.h"
#include "platform/sdl/window/GameWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace pellmoor::sdl {

namespace {
constexpr Uint32 kVideoSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// Video started by EarlyDisplay and not yet taken over by a window. Main thread only, like SDL video.
bool g_EarlyVideo = false;

// Read when video starts, so set before it, whoever starts it.
void SetVideoHints() {
    // Holding the screen saver off goes through the desktop's session bus, which costs the launch
    // loading D-Bus and connecting; the first frame does not wait for it (RunFrame holds it off).
    if (KeepsScreenOn()) {
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    }
#ifdef SDL_HINT_APP_NAME
    SDL_SetHint(SDL_HINT_APP_NAME, GameWindow::kTitle);
#endif
    // The mobile back key reaches the game instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifdef SDL_HINT_IME_SHOW_UI
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
#endif
}

// SDL's X11 driver opens libX11 and its extensions as it starts (their names are in SDL's own
// configuration). Opened here first, before the font lookup's warm-up opens fontconfig and FreeType
// on its thread, they load with the dynamic linker to themselves, about twice as fast; SDL then
// finds them open.
void OpenX11Libraries() {
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC
    const char* display = SDL_getenv("DISPLAY");
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (display == nullptr || display[0] == '\0' ||
        (driver != nullptr && SDL_strncasecmp(driver, "x11", 3) != 0)) {
        return;
    }
    static const char* const kNames[] = {
        SDL_VIDEO_DRIVER_X11_DYNAMIC,
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XEXT
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XEXT,
#endif
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XCURSOR
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XCURSOR,
#endif
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XINPUT2
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XINPUT2,
#endif
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XFIXES
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XFIXES,
#endif
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XRANDR
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XRANDR,
#endif
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC_XSS
        SDL_VIDEO_DRIVER_X11_DYNAMIC_XSS,
#endif
    };
    static std::vector<DynamicLibrary> opened;
    if (opened.empty()) {
        opened.reserve(std::size(kNames));
        for (const char* name : kNames) {
            opened.emplace_back(name);
        }
    }
#endif
}

// Whether the machine has a GPU device node at all. Without one GL can only be emulated on the CPU,
// and even loading it to find that out costs tens of megabytes, so the window goes straight to the
// software renderer.
bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

// The GL renderer's device when it is a CPU rasteriser (Mesa's llvmpipe and kin, as on a machine with
// no GPU or a virtual display), else empty.
std::string EmulatedGpuName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        SDL_strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return {};
    }
    const std::string device(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (device.find(cpu) != std::string::npos) {
            return device;
        }
    }
    return {};
}
} // namespace

// Read once, before SetVideoHints() replaces the hint.
bool KeepsScreenOn() {
    static const bool keep = !SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE);
    return keep;
}

void KeepComposeTableIn(const std::string& folder) {
    if (folder.empty() || SDL_getenv("XCOMPOSECACHE") != nullptr || geteuid() == 0) {
        return;
    }
    // The X library only uses a folder of the player's own that nobody else may write to.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (!ec) {
        setenv("XCOMPOSECACHE", folder.c_str(), 0);
    }
}

void AvoidSessionBusLaunch() {
    if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
        return;
    }
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) {
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
}

EarlyDisplay::EarlyDisplay(bool wanted) {
    if (!wanted || g_EarlyVideo) {
        return;
    }
    SetVideoHints();
    OpenX11Libraries();
    LoadMixerAhead();
    const FontLookupWarmUp fontLookup;
    // A failure is left for Open() to meet again and report.
    g_EarlyVideo = SDL_InitSubSystem(kVideoSubsystems) == 0;
}

EarlyDisplay::~EarlyDisplay() {
    if (g_EarlyVideo) {
        // No window took the display over (the launch stopped before one opened).
        g_EarlyVideo = false;
        SDL_QuitSubSystem(kVideoSubsystems);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

void PrepareWindowVideo() {
    SetVideoHints();
    if (!g_EarlyVideo) {
        AvoidSessionBusLaunch(); // before the helper threads the window starts
        OpenX11Libraries();
    }
}

std::optional<std::string> StartWindowVideo() {
    if (g_EarlyVideo) {
        g_EarlyVideo = false; // the window's now, and it quits the subsystem when it closes
    } else if (SDL_InitSubSystem(kVideoSubsystems) != 0) {
        return std::string("cannot start SDL video: ") + SDL_GetError();
    }
    return std::nullopt;
}

void QuitWindowVideo() {
    SDL_QuitSubSystem(kVideoSubsystems);
    // The last one out shuts SDL down whole, which also closes its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

unsigned int WindowFlagsForRenderer() {
    // A window made for one kind of drawing and then given a renderer of another is torn down and
    // made again by SDL; where GL is asked for by name, the window is made for it at once.
    const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool glAskedFor = driverHint != nullptr && SDL_strncmp(driverHint, "opengl", 6) == 0;
    return glAskedFor ? SDL_WINDOW_OPENGL : 0;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& name) {
    const bool chosenByUser = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!chosenByUser && !HasGpuDevice()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    std::string emulated;
    if (renderer != nullptr && !chosenByUser) {
        emulated = EmulatedGpuName(renderer);
        if (!emulated.empty()) {
            // A GPU emulated on the CPU costs several times what SDL's own software renderer does for
            // the same picture, in time and memory; presenting its surface needs no GL either.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    name = info.name != nullptr ? info.name : "unknown";
    if (!emulated.empty()) {
        name += " (instead of " + emulated + ")";
    }
    return renderer;
}

} // namespace pellmoor::sdl
