// The "review" section of the platform simulation settings, read as strictly as every section.
#include "platform/ads/PlatformSettings.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

TEST(ReviewSettingsTest, OutcomesAndSecondsAreReadAndAnythingElseIsAFault) {
    const PlatformSettingsResult read = ParsePlatformSettings(
        R"({"review": {"request": {"outcome": "StoreAppNotFound", "seconds": 2}, "launch": {"seconds": 0}}})",
        "platform.json");
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.settings.review.request.outcome, ReviewErrorCode::StoreAppNotFound);
    // The JSON holds the integer 2, and it is read into a floating-point number of seconds.
    EXPECT_EQ(read.settings.review.request.seconds, 2.0);
    // The launch object gives no outcome, so this is the default showing through.
    EXPECT_EQ(read.settings.review.launch.outcome, ReviewErrorCode::NoError);
    // Zero is the low end of the accepted range; the -1 below falls just outside it.
    EXPECT_EQ(read.settings.review.launch.seconds, 0.0);

    struct Case {
        const char* text;
        const char* error;
    };
    // Errors are compared whole: the file name passed in, the slash-separated path of the
    // offending key, then the reason. The dialog case shows that an unknown key is refused, not
    // skipped.
    const Case faults[] = {
        {R"({"review": {"request": {"outcome": "Maybe"}}})",
         "platform.json: /review/request/outcome: unknown outcome \"Maybe\" (one of NoError, "
         "ErrorRequestingFlow, "
         "ErrorLaunchingFlow, StoreAppNotFound)"},
        {R"({"review": {"launch": {"seconds": -1}}})",
         "platform.json: /review/launch/seconds: seconds must be from 0 to 86400, found -1"},
        {R"({"review": {"dialog": {}}})", "platform.json: /review/dialog: unknown key \"dialog\""},
    };
    for (const Case& fault : faults) {
        EXPECT_EQ(ParsePlatformSettings(fault.text, "platform.json").error, fault.error) << fault.text;
    }
}

} // namespace
} // namespace pellmoor
