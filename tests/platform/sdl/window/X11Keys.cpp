/*
 * Finds the X display and window behind an SDL window and types into it with X key events. A
 * caller borrows an empty keycode for a keysym, or looks up one already mapped, and passes it to
 * Tap. All of it runs on SDL's own display connection, so the object must be destroyed while that
 * is still open: the destructor uses it to empty the borrowed key again.
 */
#include "tests/platform/sdl/window/X11Keys.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <initializer_list>

namespace pellmoor::test {
namespace {

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

X11Keys::X11Keys(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand and fails without
    // it.
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
        m_Display = info.info.x11.display;
        m_Window = info.info.x11.window;
    }
}

X11Keys::~X11Keys() {
    if (m_Borrowed != 0) {
        Remap(m_Borrowed, nullptr);
    }
}

void X11Keys::Remap(int keycode, const char* keysym) const {
    KeySym symbol = keysym != nullptr ? XStringToKeysym(keysym) : NoSymbol;
    XChangeKeyboardMapping(Dpy(m_Display), keycode, 1, &symbol, 1);
    XSync(Dpy(m_Display), False);
}

int X11Keys::BorrowKeyFor(const char* keysym) {
    if (!Ready() || m_Borrowed != 0) {
        return 0;
    }
    int low = 0;
    int high = 0;
    XDisplayKeycodes(Dpy(m_Display), &low, &high);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(Dpy(m_Display), static_cast<KeyCode>(low), high - low + 1, &perKey);
    if (map == nullptr) {
        return 0;
    }
    for (int code = high; code >= low && m_Borrowed == 0; --code) {
        bool empty = true;
        for (int level = 0; level < perKey; ++level) {
            // The table starts at keycode low, with perKey symbols for each key: with low 8 and
            // perKey 7, level 2 of code 10 is entry 16. One symbol at any level means the key is
            // in use.
            empty = empty && map[(code - low) * perKey + level] == NoSymbol;
        }
        if (empty) {
            m_Borrowed = code;
        }
    }
    XFree(map);
    if (m_Borrowed == 0) {
        return 0;
    }
    // XSync() comes back once the server has told every client of the new map, so the notice is
    // already in SDL's queue: one pump reads it, and libX11 takes the new map.
    Remap(m_Borrowed, keysym);
    SDL_PumpEvents();
    return m_Borrowed;
}

int X11Keys::CodeOf(const char* keysym) const {
    return Ready() ? XKeysymToKeycode(Dpy(m_Display), XStringToKeysym(keysym)) : 0;
}

void X11Keys::Tap(int keycode) const {
    for (const bool press : {true, false}) {
        XKeyEvent key{};
        key.type = press ? KeyPress : KeyRelease;
        key.display = Dpy(m_Display);
        key.window = m_Window;
        key.root = DefaultRootWindow(Dpy(m_Display));
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = static_cast<unsigned int>(keycode);
        XEvent event{};
        event.xkey = key;
        XSendEvent(Dpy(m_Display), m_Window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    }
    // Xlib buffers requests, so without the flush the events could sit unsent.
    XFlush(Dpy(m_Display));
}

} // namespace pellmoor::test
