#include "platform/remote_config/RemoteConfig.h"
#include "platform/remote_config/RemoteDocument.h"

#include <gtest/gtest.h>
#include <optional>

namespace pellmoor {
namespace {

using namespace std::chrono_literals;

std::optional<bool> ReadBoolean(const std::string& text) {
    try {
        return ConfigValue("key", text, ValueSource::Remote).BooleanValue();
    } catch (const ConfigValueError&) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> ReadLong(const std::string& text) {
    try {
        return ConfigValue("key", text, ValueSource::Remote).LongValue();
    } catch (const ConfigValueError&) {
        return std::nullopt;
    }
}

TEST(RemoteValuesTest, BooleansTakeTheMobileClientsWordsInAnyCase) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"1", true},
        {"true", true},
        {"T", true},
        {"Yes", true},
        {"y", true},
        {"ON", true},
        {"0", false},
        {"FALSE", false},
        {"f", false},
        {"No", false},
        {"n", false},
        {"oFf", false},
        {"", false},
        {"2", std::nullopt},
        {" true", std::nullopt},
        {"truee", std::nullopt},
        {"enabled", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadBoolean(text), expected) << '"' << text << '"';
    }
}

TEST(RemoteValuesTest, IntegersAreWhole64BitNumbersWithAnOptionalSign) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"12", 12},
        {"+8", 8},
        {"-3", -3},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"twelve", std::nullopt},
        {"12 ", std::nullopt},
        {" 12", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadLong(text), expected) << '"' << text << '"';
    }
    try {
        ConfigValue("ShowRateUsEvery", "twelve", ValueSource::Remote).LongValue();
        FAIL() << "no error";
    } catch (const ConfigValueError& error) {
        EXPECT_EQ(error.Key(), "ShowRateUsEvery");
        EXPECT_EQ(error.Text(), "twelve");
        EXPECT_EQ(error.Wanted(), "an integer");
    }
}

TEST(RemoteValuesTest, AKeyTheParametersLackReadsAsEmptyFalseAndZero) {
    const ConfigValue missing("AdsEnabled", "", ValueSource::Static);
    EXPECT_EQ(missing.StringValue(), "");
    EXPECT_FALSE(missing.BooleanValue());
    EXPECT_EQ(missing.LongValue(), 0);
}

TEST(RemoteValuesTest, OnlyAJsonObjectOfTextsIsAParameterDocument) {
    struct Case {
        const char* body;
        bool good;
        const char* why;
    };
    const Case cases[] = {
        {R"({"AdsEnabled":"true","ShowAdsEveryQuestion":"8"})", true, ""},
        {"{}", true, ""},
        {"", false, "empty"},
        {"{", false, ""},
        {"<html>busy</html>", false, ""},
        {R"(["true","8"])", false, "an array, not an object"},
        {R"({"ShowAdsEveryQuestion":8})", false, "/ShowAdsEveryQuestion is a whole number, not a text"},
        {R"({"AdsEnabled":true})", false, "/AdsEnabled is a boolean, not a text"},
        {R"({"AdsEnabled":null})", false, "not a text"},
        {R"({"Nested":{"a":"b"}})", false, "/Nested is an object, not a text"},
        {R"({"AdsEnabled":"true","AdsEnabled":"false"})", false, "/AdsEnabled"},
        {"{\"AdsEnabled\":\"\xff\"}", false, "UTF-8"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto values = ParseRemoteDocument(c.body, why);
        EXPECT_EQ(values.has_value(), c.good) << c.body;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.body << " -> " << why;
    }
    // Nesting deep enough to overflow a worker's stack, well under the body limit.
    std::string deepWhy;
    const std::string deep =
        R"({"A":)" + std::string(110000, '[') + std::string(110000, ']') + R"(,"B":"1"})";
    EXPECT_FALSE(ParseRemoteDocument(deep, deepWhy));
    EXPECT_NE(deepWhy.find("nested deeper than 64 levels"), std::string::npos) << deepWhy;
    std::string why;
    const auto values = ParseRemoteDocument(R"({"AdsEnabled":"true","ShowAdsEveryQuestion":"8"})", why);
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (ConfigValues{{"AdsEnabled", "true"}, {"ShowAdsEveryQuestion", "8"}}));
}

TEST(RemoteValuesTest, RetryAfterTakesSecondsOrAnHttpDateForAtMostADay) {
    const auto now = std::chrono::system_clock::from_time_t(2000000000); // 2033-05-18 03:33:20 UTC
    using Result = std::optional<std::chrono::system_clock::time_point>;
    const std::pair<const char*, Result> cases[] = {
        {"120", now + 120s},
        {" 120\r\n", now + 120s},
        {"0", now},
        {"999999999999999999999", now + kMaxRetryAfter},
        {"Wed, 18 May 2033 04:33:20 GMT", now + 1h},
        {"Sun, 06 Nov 1994 08:49:37 GMT", std::chrono::system_clock::from_time_t(784111777)},
        {"Fri, 20 May 2033 04:33:20 GMT", now + kMaxRetryAfter},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"Wed, 31 Feb 2033 04:33:20 GMT", std::nullopt},
        {"Wed, 18 May 2033 04:33:20 UTC", std::nullopt},
    };
    for (const auto& [header, expected] : cases) {
        EXPECT_EQ(ParseRetryAfter(header, now), expected) << '"' << header << '"';
    }
}

TEST(RemoteValuesTest, FileUrlsAreEscapedAndLoggedUrlsLoseCredentialsAndQueries) {
    EXPECT_EQ(FileUrlFromPath("/opt/my game/content/remote-config.json"),
              "file:///opt/my%20game/content/remote-config.json");
    EXPECT_EQ(FileUrlFromPath("/a/b/../c%d#.json"), "file:///a/c%25d%23.json");
    EXPECT_EQ(UrlScheme("HTTPS://example.com/x"), "https");
    EXPECT_EQ(UrlScheme("file:///x"), "file");
    EXPECT_EQ(UrlScheme("/plain/path"), "");
    EXPECT_EQ(UrlScheme("c:x"), "c");
    EXPECT_EQ(RedactedUrl("https://user:secret@example.com:8443/config.json?token=abc#top"),
              "https://example.com:8443/config.json");
    EXPECT_EQ(RedactedUrl("http://127.0.0.1:8080/config?key=1"), "http://127.0.0.1:8080/config");
    EXPECT_EQ(RedactedUrl("file:///opt/content/remote-config.json"),
              "file:///opt/content/remote-config.json");
}

} // namespace
} // namespace pellmoor
