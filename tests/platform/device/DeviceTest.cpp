#include "platform/device/Device.h"

#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

TEST(DeviceTest, LocalesMapToTheLanguageNamesThePlatformUses) {
    const std::pair<const char*, const char*> cases[] = {
        {"en-US", "English"}, {"es", "Spanish"},      {"pt_BR.UTF-8", "Portuguese"}, {"DE-at", "German"},
        {"fr_CA", "French"},  {"it@euro", "Italian"}, {"ja-JP", "Japanese"},         {"", "Unknown"},
        {"xx", "Unknown"},    {"english", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(LanguageNameOfLocale(locale), name) << locale;
    }
}

TEST(DeviceTest, ClockTextIsCheckedAndAnInjectedClockRunsWithGameTime) {
    EXPECT_FALSE(ParseLocalDateTime("2026-02-29 10:00:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-13-01 10:00:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-22 24:00:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-22T10:00:00"));
    ASSERT_TRUE(ParseLocalDateTime("2028-02-29 23:59:30"));

    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    HostDevice device(*engine, "de-DE", ParseLocalDateTime("2028-02-29 23:59:30"));
    EXPECT_EQ(device.SystemLanguage(), "German");
    EXPECT_EQ(FormatLocalDateTime(device.Now()), "2028-02-29 23:59:30");
    test::RunFrames(*engine, 60 * 45);
    EXPECT_EQ(FormatLocalDateTime(device.Now()), "2028-03-01 00:00:15");
}

} // namespace
} // namespace pellmoor
