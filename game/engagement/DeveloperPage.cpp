/*
 * Returns the address compiled in as a macro; the build stops if it is undefined.
 */
#include "game/engagement/DeveloperPage.h"

#ifndef PELLMOOR_DEVELOPER_PAGE_URL
#error "PELLMOOR_DEVELOPER_PAGE_URL comes from the build (a CMake cache variable)"
#endif

namespace pellmoor {

std::string_view DeveloperPageURL() {
    return PELLMOOR_DEVELOPER_PAGE_URL;
}

} // namespace pellmoor
