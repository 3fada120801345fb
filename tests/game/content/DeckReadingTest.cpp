// When a launch that starts from the deck's outline reads its question lists: none in the first two
// frames, one category a frame after them, every one left before a frame that input reaches; and a
// faulty list reported in the frame that reads it.
#include "game/content/DeckReading.h"

#include "tests/support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

const std::string kShipped = PELLMOOR_SOURCE_DIR "/content";

std::size_t ListsIn(const GameContent& content) {
    std::size_t in = 0;
    for (const CategoryContent& category : content.categories) {
        in += category.questions[0].empty() ? 0 : 1;
    }
    return in;
}

TEST(DeckReadingTest, ListsComeOneAFrameAfterTheSecondAndAllBeforeAFrameInputReaches) {
    struct Case {
        const char* name;
        std::vector<bool> reached;   // one entry a frame
        std::vector<int> listsAfter; // categories in after each of those frames
    };
    const Case cases[] = {
        {"still frames", {false, false, false, false}, {0, 0, 1, 2}},
        {"a tap in the first frame", {true, false}, {-1, -1}},
        {"a tap after two lists", {false, false, false, false, true}, {0, 0, 1, 2, -1}},
    };
    for (const Case& c : cases) {
        ContentResult outline = LoadContentOutline(kShipped);
        ASSERT_TRUE(outline.content.has_value()) << outline.error;
        GameContent& content = *outline.content;
        const int all = static_cast<int>(content.categories.size());
        ASSERT_GT(all, 3);
        DeckReading deck(content, kShipped, true);
        for (std::size_t frame = 0; frame < c.reached.size(); ++frame) {
            EXPECT_EQ(deck.BeforeFrame(c.reached[frame]), "") << c.name;
            const int expected = c.listsAfter[frame] < 0 ? all : c.listsAfter[frame];
            EXPECT_EQ(static_cast<int>(ListsIn(content)), expected) << c.name << ", frame " << frame;
            EXPECT_EQ(deck.Done(), expected == all) << c.name << ", frame " << frame;
        }
    }

    // Content read whole has nothing left to read.
    ContentResult whole = LoadContent(kShipped);
    ASSERT_TRUE(whole.content.has_value()) << whole.error;
    EXPECT_TRUE(DeckReading(*whole.content, kShipped, false).Done());
}

TEST(DeckReadingTest, AFaultyListIsReportedInTheFrameThatReadsIt) {
    test::TempDir dir;
    std::filesystem::copy(kShipped, dir.Path(), std::filesystem::copy_options::recursive);
    ContentResult outline = LoadContentOutline(dir.Path());
    ASSERT_TRUE(outline.content.has_value()) << outline.error;
    GameContent& content = *outline.content;
    std::ofstream(dir.Path() + "/" + content.categories[1].file, std::ios::trunc) << "{\"questions\": [";
    const std::string expected = LoadContent(dir.Path()).error;
    ASSERT_FALSE(expected.empty());

    DeckReading deck(content, dir.Path(), true);
    EXPECT_EQ(deck.BeforeFrame(false), "");
    EXPECT_EQ(deck.BeforeFrame(false), "");
    EXPECT_EQ(deck.BeforeFrame(false), "") << "the first list is good";
    EXPECT_EQ(deck.BeforeFrame(true), expected) << "reading everything stops at the faulty list";
    EXPECT_EQ(ListsIn(content), 1u);
}

} // namespace
} // namespace pellmoor
