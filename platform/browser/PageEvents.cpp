// The page's SDL settings and queued input (PageEvents.h).
#include "platform/browser/PageEvents.h"

#include <SDL.h>

namespace pellmoor::browser {

void UsePageRenderer() {
    // The page's canvas, sized by the page; SDL keeps the keyboard for the whole page but leaves
    // the page's own text input alone (page.js stops its keys).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL stops batching when a driver is named, in case the program calls GL itself between its
    // draws; this one never does. Batched, a frame's draws reach WebGL as one vertex upload and
    // only the state changes they need, instead of an upload and a full state set per draw.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

bool InputWaiting() {
    return SDL_HasEvents(SDL_KEYDOWN, SDL_TEXTINPUT) || SDL_HasEvent(SDL_MOUSEBUTTONDOWN) ||
           SDL_HasEvent(SDL_FINGERDOWN);
}

} // namespace pellmoor::browser
