// Options given a value the program cannot use: an empty text (an unset shell variable, most often)
// or a folder where a file belongs. Each stops the start with exit code 2 and one line, before any
// scene, instead of being taken as "not given" and quietly picking a default.
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

TEST(CommandLineTest, AnEmptyOrUnusableOptionValueStopsWithExitTwoAndOneLine) {
    test::TempDir dir;
    const std::string data = dir.Path() + "/data";
    struct Case {
        std::vector<std::string> args;
        std::string said; // in the one line
    };
    const Case cases[] = {
        {{"--check-content", ""}, "--check-content needs a value, not an empty text"},
        {{"--data", ""}, "--data needs a value, not an empty text"},
        {{"--content", ""}, "--content needs a value, not an empty text"},
        {{"--platform", ""}, "--platform needs a value, not an empty text"},
        {{"--remote-config", ""}, "--remote-config needs a value, not an empty text"},
        {{"--device-language", ""}, "--device-language needs a value, not an empty text"},
        {{"--script", ""}, "--script needs a value, not an empty text"},
        {{"--frames", ""}, "--frames needs a value, not an empty text"},
        {{"--frames"}, "--frames needs a value"},
        {{"--script", dir.Path()}, "--script needs a file of commands, not \"" + dir.Path() + "\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {PELLMOOR_BINARY, "--headless", "--remote-config", "none"};
        if (c.args[0] != "--data") {
            args.insert(args.end(), {"--data", data});
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.said);
        std::string errors;
        EXPECT_EQ(test::RunProgram(args, &errors), 2);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("pellmoor: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }
    EXPECT_FALSE(std::filesystem::exists(data));
}

} // namespace
} // namespace pellmoor
