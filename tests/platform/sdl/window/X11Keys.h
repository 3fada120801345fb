// Key presses sent to a window through its X display, delivered by the server as a player's are:
// they pass through the window's input method (dead keys, the compose table) like any other. The X
// headers stay in the source file, away from the names they would take over.
#pragma once

#include <SDL.h>

namespace pellmoor::test {

class X11Keys {
public:
    // Not Ready() when the window is not on X11.
    explicit X11Keys(SDL_Window* window);
    ~X11Keys(); // gives the borrowed keycode back
    X11Keys(const X11Keys&) = delete;
    X11Keys& operator=(const X11Keys&) = delete;

    bool Ready() const { return m_Display != nullptr; }
    // Gives a keycode the display leaves empty the named keysym ("dead_acute") until this object
    // goes, and lets SDL read the new map. Returns the keycode, 0 when none is free.
    int BorrowKeyFor(const char* keysym);
    // The keycode that types the named keysym without modifiers, 0 when there is none.
    int CodeOf(const char* keysym) const;
    // A press and a release of the key.
    void Tap(int keycode) const;

private:
    void Remap(int keycode, const char* keysym) const;

    void* m_Display = nullptr;
    unsigned long m_Window = 0;
    int m_Borrowed = 0;
};

} // namespace pellmoor::test
