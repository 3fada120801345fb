// Test labels: display
// Leaks at exit, with the sanitizer build's LeakSanitizer: 600 frames headless and 600 frames in
// the window (under the virtual display the test command provides), each scene in turn. The
// program must end cleanly with no leak report; the only leaks let through are the system
// libraries' listed, each with its reason, in platform/sdl/text/FontLibrary.cpp.
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace pellmoor {
namespace {

void ExpectCleanExit(const std::vector<std::string>& extra) {
    for (const char* scene : {"0", "1"}) {
        SCOPED_TRACE(std::string("scene ") + scene);
        test::TempDir dir;
        std::vector<std::string> args{PELLMOOR_BINARY, "--frames", "600", "--start-scene", scene};
        args.insert(args.end(), {"--data", dir.Path() + "/data"});
        args.insert(args.end(), {"--content", std::string(PELLMOOR_SOURCE_DIR) + "/content"});
        args.insert(args.end(), extra.begin(), extra.end());
        std::string errors;
        EXPECT_EQ(test::RunProgram(args, &errors), 0) << errors;
        EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("ERROR:"), std::string::npos) << errors;
    }
}

TEST(LeakSweepTest, SixHundredHeadlessFramesEndWithNoLeak) {
    ExpectCleanExit({"--headless"});
}

TEST(LeakSweepTest, SixHundredWindowFramesEndWithNoLeakOfOurs) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        GTEST_SKIP() << "no display: the test command runs the suite under a virtual one";
    }
    ExpectCleanExit({});
}

} // namespace
} // namespace pellmoor
