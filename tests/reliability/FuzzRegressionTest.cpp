// Faults the fuzz targets found, each pinned by the input that showed it (the same inputs sit in
// fuzz/corpus so every fuzz run starts from them too).
#include "game/content/Content.h"
#include "platform/remote_config/RemoteDocument.h"
#include "tests/support/ContentInMemory.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace pellmoor {
namespace {

using test::LoadFromMemory;

TEST(FuzzRegressionTest, AContentFaultIsOneLineWhateverTheKeysAndPathsHold) {
    const std::string titles = R"("title":["a","b","c","d","e","f"])";
    // A key with a line break once split the fault over two lines on stderr; a DEL or an escape in
    // a file name went to the terminal raw.
    EXPECT_EQ(
        LoadFromMemory({{"categories.json", "[{\"na\\nme\":\"A\",\"file\":\"a.json\"," + titles + "}]"}})
            .error,
        "categories.json: /0/na\\nme: unknown key \"na\\nme\"");
    EXPECT_EQ(LoadFromMemory({{"categories.json",
                               "[{\"name\":\"A\",\"file\":\"\\u007f\\u001b[2Ja.json\"," + titles + "}]"}})
                  .error,
              "\\u007f\\u001b[2Ja.json: : cannot open file");
}

TEST(FuzzRegressionTest, RetryAfterDatesBeyondTheClocksReachAreFarAwayNotOverflows) {
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
    // The year 2837 overflowed the nanosecond clock on the way in.
    EXPECT_EQ(ParseRetryAfter("Wed, 21 Oct 2837 07:28:00 GMT", now), now + kMaxRetryAfter);
    EXPECT_EQ(ParseRetryAfter("Sun, 31 Dec 9999 23:59:59 GMT", now), now + kMaxRetryAfter);
    const auto longAgo = ParseRetryAfter("Mon, 01 Jan 1000 00:00:00 GMT", now);
    ASSERT_TRUE(longAgo.has_value());
    EXPECT_LT(*longAgo, now);
}

} // namespace
} // namespace pellmoor
