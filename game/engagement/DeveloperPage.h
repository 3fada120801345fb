// The maker's page in the app store: a build setting (PELLMOOR_DEVELOPER_PAGE_URL), put in the share
// text and opened by the main menu's more-games button.
#pragma once

#include <string_view>

namespace pellmoor {

std::string_view DeveloperPageURL();

} // namespace pellmoor
