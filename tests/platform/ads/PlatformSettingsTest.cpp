// The platform simulation settings file: defaults, the values it sets, and one clear line for each
// kind of fault.
#include "platform/ads/PlatformSettings.h"

#include "tests/support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace pellmoor {
namespace {

TEST(PlatformSettingsTest, WithoutTheDefaultFileEveryAdFillsAfterASecond) {
    test::TempDir dir;
    // The last argument says whether the file has to exist. With false, a missing file leads to
    // the defaults and a notice instead of an error.
    const PlatformSettingsResult result = LoadPlatformSettings(dir.Path() + "/platform.json", false);
    EXPECT_EQ(result.error, "");
    EXPECT_NE(result.notice.find("every ad fills after a second"), std::string::npos);
    const AdSimulationSettings& ads = result.settings.ads;
    // The two networks describe their formats with different types, so each needs its own loop.
    // The primary one has an app-open format that the fallback lacks.
    for (const PrimaryFormatSimulation* format :
         {&ads.primary.interstitial, &ads.primary.rewarded, &ads.primary.appOpen, &ads.primary.banner}) {
        EXPECT_TRUE(format->fills);
        EXPECT_EQ(format->loadSeconds, 1.0);
    }
    for (const FallbackFormatSimulation* format :
         {&ads.fallback.interstitial, &ads.fallback.rewarded, &ads.fallback.banner}) {
        EXPECT_TRUE(format->fills);
        EXPECT_EQ(format->loadSeconds, 1.0);
    }
    EXPECT_TRUE(ads.primary.initSucceeds);
    EXPECT_TRUE(ads.fallback.initSucceeds);

    // The same path is still missing, so only the changed argument can turn the notice into an
    // error.
    const PlatformSettingsResult named = LoadPlatformSettings(dir.Path() + "/platform.json", true);
    EXPECT_NE(named.error, "") << "a file named on the command line must be there";
}

TEST(PlatformSettingsTest, TheShippedFileIsValid) {
    const PlatformSettingsResult result =
        LoadPlatformSettings(std::string(PELLMOOR_SOURCE_DIR) + "/content/platform.json", true);
    EXPECT_EQ(result.error, "");
}

TEST(PlatformSettingsTest, TheFileSetsEachNetworkAndFormat) {
    // Every section names only some of its keys, so the checks below cover both the values that
    // are set and the defaults left around them.
    const PlatformSettingsResult result = ParsePlatformSettings(R"({
      "ads": {
        "primary": {
          "initialization": {"succeeds": false, "seconds": 2.5, "error": "Offline."},
          "interstitial": {"fills": false, "loadSeconds": 0, "error": "Nothing today."},
          "rewarded": {"showSeconds": 30, "creative": "my-ad_2"}
        },
        "fallback": {
          "initialization": {"error": "AdBlockerDetected", "message": "Blocked."},
          "interstitial": {"fills": false, "error": "Timeout", "message": "Slow."},
          "placements": {"Custom_Video": "rewarded"}
        }
      }
    })",
                                                                "test.json");
    // Fatal, because the values below mean nothing if the text was refused.
    ASSERT_EQ(result.error, "");
    const PrimaryAdSimulation& primary = result.settings.ads.primary;
    EXPECT_FALSE(primary.initSucceeds);
    EXPECT_EQ(primary.initSeconds, 2.5);
    EXPECT_EQ(primary.initError, "Offline.");
    EXPECT_FALSE(primary.interstitial.fills);
    // Zero is an allowed time and is told apart from an absent key, which would leave the default
    // of one second.
    EXPECT_EQ(primary.interstitial.loadSeconds, 0.0);
    EXPECT_EQ(primary.interstitial.error, "Nothing today.");
    EXPECT_EQ(primary.rewarded.showSeconds, 30.0);
    EXPECT_EQ(primary.rewarded.creative, "my-ad_2");
    EXPECT_TRUE(primary.appOpen.fills) << "untouched formats keep their defaults";

    const FallbackAdSimulation& fallback = result.settings.ads.fallback;
    // An error is given for this network but "succeeds" is not, and naming an error alone does not
    // make the start fail.
    EXPECT_TRUE(fallback.initSucceeds);
    // The fallback network takes its error as a fixed name turned into an enum value, with free
    // text in a separate message. The primary one takes free text as the error itself.
    EXPECT_EQ(fallback.initError, FallbackInitializationError::AdBlockerDetected);
    EXPECT_EQ(fallback.initMessage, "Blocked.");
    EXPECT_EQ(fallback.interstitial.error, FallbackLoadError::Timeout);
    EXPECT_EQ(fallback.interstitial.message, "Slow.");
    // The key is the placement's own name and may be new, but its value has to be one of the known
    // formats.
    EXPECT_EQ(fallback.placements.at("Custom_Video"), FallbackFormat::Rewarded);
    EXPECT_EQ(fallback.placements.at("Android_Interstitial"), FallbackFormat::Interstitial)
        << "added to the known placements, not instead of them";
}

TEST(PlatformSettingsTest, EachFaultIsOneLineWithTheFileThePointerAndTheReason) {
    struct Case {
        const char* text;
        // The whole line, compared exactly: file name, then the JSON pointer to the fault, then
        // the reason. For the root the pointer is empty, which leaves two colons with a space
        // between them.
        const char* error;
    };
    // Each text has a single fault, so the expected line does not depend on the order of the
    // checks. Allowed keys differ by format and network: "showSeconds" suits a rewarded ad but not
    // a banner, and "error" is known for the fallback's interstitial but not for its banner. Error
    // names must match in spelling and case, so "NO_FILL" is refused where "NoFill" is accepted.
    const Case cases[] = {
        {R"([])", "f.json: : expected an object, found an array"},
        {R"({"ads": 1})", "f.json: /ads: expected an object, found a whole number"},
        {R"({"cloud": {}})", "f.json: /cloud: unknown section \"cloud\""},
        {R"({"ads": {"primary": {"interstitial": {"fill": true}}}})",
         "f.json: /ads/primary/interstitial/fill: unknown key \"fill\""},
        {R"({"ads": {"primary": {"banner": {"showSeconds": 3}}}})",
         "f.json: /ads/primary/banner/showSeconds: unknown key \"showSeconds\""},
        {R"({"ads": {"fallback": {"banner": {"error": "NoFill"}}}})",
         "f.json: /ads/fallback/banner/error: unknown key \"error\""},
        {R"({"ads": {"primary": {"appOpen": {"loadSeconds": -1}}}})",
         "f.json: /ads/primary/appOpen/loadSeconds: seconds must be from 0 to 86400, found -1"},
        {R"({"ads": {"primary": {"appOpen": {"loadSeconds": "1"}}}})",
         "f.json: /ads/primary/appOpen/loadSeconds: expected a number of seconds, found a text"},
        {R"({"ads": {"fallback": {"initialization": {"succeeds": 1}}}})",
         "f.json: /ads/fallback/initialization/succeeds: expected true or false, found a whole number"},
        {R"({"ads": {"fallback": {"rewarded": {"error": "NO_FILL"}}}})",
         "f.json: /ads/fallback/rewarded/error: unknown error name \"NO_FILL\" (one of Initialize, Internal, "
         "InvalidArgument, NoFill, Timeout)"},
        {R"({"ads": {"primary": {"rewarded": {"creative": "../../secret"}}}})",
         "f.json: /ads/primary/rewarded/creative: expected a picture name of letters, digits, '_' and '-', "
         "found "
         "\"../../secret\""},
        {R"({"ads": {"fallback": {"placements": {"X": "video"}}}})",
         "f.json: /ads/fallback/placements/X: expected \"interstitial\", \"rewarded\" or \"banner\", found "
         "\"video\""},
    };
    for (const Case& c : cases) {
        const PlatformSettingsResult result = ParsePlatformSettings(c.text, "f.json");
        // The input is printed on failure because the expected line alone does not show which text
        // was parsed.
        EXPECT_EQ(result.error, c.error) << c.text;
    }
    // The JSON reader's own faults keep the same shape.
    EXPECT_EQ(ParsePlatformSettings(R"({"ads": {}, "ads": {}})", "f.json").error.rfind("f.json: /ads: ", 0),
              0u);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the line begins with this prefix. The reader's own wording after it is left open.
    EXPECT_EQ(ParsePlatformSettings("{", "f.json").error.rfind("f.json: : ", 0), 0u);
    // The brackets balance and the text is well-formed JSON, so only its depth can stop the
    // reader. At 100000 levels it has to give up at its limit of 64 and not follow the nesting
    // down.
    const std::string deep =
        R"({"ads":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"x":1})";
    EXPECT_EQ(ParsePlatformSettings(deep, "f.json").error, "f.json: : nested deeper than 64 levels");
}

} // namespace
} // namespace pellmoor
