// Bringing up the display for the window: SDL's video hints, the environment it is started in (the
// input method's compose table, no session bus of its own), the X libraries opened ahead of it,
// video started early beside the launch's other work and handed to the first window, and the
// choice of renderer (the GPU's, or SDL's software one where there is no GPU or only one emulated
// on the CPU). The header is SDL-free for the app to include.
// Limits: main thread only, like SDL video. Dependencies: SDL2 video; the mixer and font lookup of
// this layer, started beside it.
#pragma once

#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace pellmoor::sdl {

// Lets the X input method keep its parsed compose table (the locale's dead keys and composed
// characters, about half a megabyte of text read as it opens, when a field first wants the
// keyboard) in `folder` between launches, unless the player's environment already names a place.
// The X library keeps none for the superuser, so nothing is set up then. Call before any other
// thread starts: it sets an environment variable.
void KeepComposeTableIn(const std::string& folder);

// With no session bus at all (no DBUS_SESSION_BUS_ADDRESS and no $XDG_RUNTIME_DIR/bus), libdbus
// would fork a helper to start one for the display when SDL asks for it: a fork while the launch's
// other threads run, and a daemon left behind with nothing on it the game could talk to (an input
// method or screensaver service needs the desktop's own bus). This names an address that cannot be
// reached instead, so SDL goes on without D-Bus at once. Call before any other thread starts: it
// sets an environment variable.
void AvoidSessionBusLaunch();

// Starts SDL's video (the display connection and its input method, the slowest part of opening a
// window) before the window is wanted, so the launch can check its content meanwhile on another
// thread; the first GameWindow::Open() takes it over. Nothing shows until Open(). A failure here is
// silent: Open() tries again and reports it. Gone with this object if no window took it over. Main
// thread only.
class EarlyDisplay {
public:
    explicit EarlyDisplay(bool wanted);
    ~EarlyDisplay();
    EarlyDisplay(const EarlyDisplay&) = delete;
    EarlyDisplay& operator=(const EarlyDisplay&) = delete;
};

// Whether the screen is kept from blanking while the game runs: SDL's default, unless the player's
// environment lets the screen saver run.
bool KeepsScreenOn();

// The video hints and environment a window's video needs, and the libraries SDL opens as it
// starts; what EarlyDisplay has done already is not done again. Before any helper thread starts.
void PrepareWindowVideo();
// Starts SDL's video for a window, or takes over what EarlyDisplay started; the caller quits the
// subsystem (QuitWindowVideo) once it opened. An error text when video cannot start.
std::optional<std::string> StartWindowVideo();
void QuitWindowVideo();

// SDL_CreateWindow flags that suit the renderer CreateWindowRenderer will make.
unsigned int WindowFlagsForRenderer();
// The window's renderer, and its name for the log (with the emulated GPU it replaced, if any);
// nothing when none can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& name);

} // namespace pellmoor::sdl
