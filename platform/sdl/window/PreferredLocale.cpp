/*
 * Asks SDL for the preferred locales and builds text from the first entry, leaving out the country
 * when there is none.
 */
#include "platform/sdl/window/PreferredLocale.h"

#include <SDL.h>

namespace pellmoor::sdl {

std::string PreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return {};
    }
    std::string locale;
    if (locales[0].language != nullptr) {
        locale = locales[0].language;
        if (locales[0].country != nullptr) {
            locale += std::string("-") + locales[0].country;
        }
    }
    // The strings were copied into locale above.
    SDL_free(locales);
    return locale;
}

} // namespace pellmoor::sdl
