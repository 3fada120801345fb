/*
 * Checks that control characters and invalid bytes come out as visible escapes, both from
 * ControlBytesEscaped directly and in the line a Log stores, using one table of inputs and
 * expected texts.
 */
#include "engine/io/Log.h"

#include "engine/io/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace pellmoor {
namespace {

TEST(LogTest, EveryLineIsOneLineOfValidUtf8WithoutTerminalCommands) {
    // Lines carry what servers, files and remote values hold; a reader's terminal must not obey them.
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 500 \x1b]0;owned\x07\x1b[2J", R"(HTTP/1.1 500 \u001b]0;owned\u0007\u001b[2J)"},
        {"two\nlines\tand a tab", R"(two\nlines\tand a tab)"},
        {"carriage\rreturn, NUL " + std::string(1, '\0') + ", DEL \x7f",
         R"(carriage\u000dreturn, NUL \u0000, DEL \u007f)"},
        {"C1 CSI \xc2\x9b"
         "31m",
         R"(C1 CSI \u009b31m)"},
        {"invalid \xff\xc3( bytes", R"(invalid \xff\xc3( bytes)"},
        {"kept: caf\xc3\xa9 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd \xc2\xa0nbsp",
         "kept: caf\xc3\xa9 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd \xc2\xa0nbsp"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(ControlBytesEscaped(text), escaped);
        Log log;
        log.SetEcho(false);
        log.Warning(text);
        ASSERT_EQ(log.All().size(), 1u);
        EXPECT_EQ(log.All()[0].text, escaped);
        EXPECT_TRUE(IsValidUtf8(log.All()[0].text));
    }
}

} // namespace
} // namespace pellmoor
