// The driver's `screenshot FILE` in the real program, run headless with no display at all: the
// picture comes from the software renderer, and a bad path is an answer, not a crash.
#include "tests/platform/sdl/SdlTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace pellmoor::test {
namespace {

TEST(HeadlessScreenshot, TheDriverWritesAPngWithNoDisplay) {
    TempDir dir;
    const std::string commands = dir.Path() + "/commands.txt";
    const std::string answers = dir.Path() + "/answers.txt";
    const std::string picture = dir.Path() + "/frame.png";
    const std::string cut = dir.Path() + "/cut.png";
    // /dev/full fails every write; the file size limit cuts a regular file short the way a full disk
    // does (SIGXFSZ ignored, so the write reports EFBIG).
    std::ofstream(commands) << "frames 2\nscreenshot " << picture << "\nscreenshot " << dir.Path()
                            << "/no/such/folder/frame.png\nscreenshot /dev/full\nquit\n";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY '" PELLMOOR_BINARY "' --headless --driver --data '" + dir.Path() +
        "' --content '" + kContentDir + "' <'" + commands + "' >'" + answers + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(answers);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "{\"ok\":true,\"file\":\"" + picture + "\"}");
    EXPECT_NE(lines[2].find("\"ok\":false"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("no such folder"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], R"({"ok":false,"error":"cannot write /dev/full: No space left on device"})");

    // The same through a file that can take only 10 KB.
    std::ofstream(commands) << "frames 2\nscreenshot " << cut << "\nquit\n";
    const std::string limited =
        "sh -c \"trap '' XFSZ; ulimit -f 20; exec env -u DISPLAY -u WAYLAND_DISPLAY '" PELLMOOR_BINARY
        "' --headless --driver --data '" +
        dir.Path() + "/limited' --content '" + kContentDir + "' <'" + commands + "' >'" + answers +
        "' 2>/dev/null\"";
    const int limitedStatus = std::system(limited.c_str());
    ASSERT_TRUE(WIFEXITED(limitedStatus));
    EXPECT_EQ(WEXITSTATUS(limitedStatus), 0);
    std::ifstream limitedIn(answers);
    lines.clear();
    for (std::string line; std::getline(limitedIn, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"ok":false,"error":"cannot write )" + cut + R"(: File too large"})");
    EXPECT_FALSE(std::filesystem::exists(cut));

    const auto image = sdl::LoadPng(picture);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
    // Whatever the first scene is, something is drawn on the canvas: not one flat colour.
    const Color corner = image->At(0, 0);
    EXPECT_GT(CountPixels(*image, {0, 0, 720, 1280}, [&](Color c, int, int) { return !Near(c, corner, 6); }),
              500);
}

} // namespace
} // namespace pellmoor::test
