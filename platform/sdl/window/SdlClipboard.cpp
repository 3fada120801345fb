// SDL_SetClipboardText for SdlClipboard.h. Dependencies: SDL2.
#include "platform/sdl/window/SdlClipboard.h"

#include "engine/io/Log.h"

#include <SDL.h>
#include <string>

namespace pellmoor::sdl {

bool SdlClipboard::SetText(std::string_view text) {
    // SDL needs a terminated string, which a string_view does not promise, so the text is copied
    // first.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        // SDL_GetError is read before another SDL call can replace the message.
        m_Log.Warning("The clipboard did not take the text: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

} // namespace pellmoor::sdl
