#include "platform/sdl/window/PreferredLocale.h"

#include "platform/device/Device.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace pellmoor {
namespace {

// SDL reads the desktop's locale from the environment on Linux; the game turns it into a language.
TEST(PreferredLocaleTest, TheDesktopLocaleBecomesTheDeviceLanguage) {
    const char* saved = std::getenv("LANGUAGE");
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("LANGUAGE", "pt_BR", 1);
    const std::string locale = sdl::PreferredLocale();
    EXPECT_EQ(locale, "pt-BR");
    EXPECT_EQ(LanguageNameOfLocale(locale), "Portuguese");
    if (saved != nullptr) {
        ::setenv("LANGUAGE", restore.c_str(), 1);
    } else {
        ::unsetenv("LANGUAGE");
    }
}

} // namespace
} // namespace pellmoor
