// The quick category reader against the thorough one: the shipped files read the same through both,
// and files that are valid but unusual are handed to the thorough reader and still load.
#include "game/content/PlainCategoryReader.h"

#include "engine/io/AtomicFile.h"
#include "tests/support/ContentInMemory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// The reference is a direct nlohmann parse of the same bytes, and the quick reader must return a
// value for each file. A shipped file that it declines therefore fails here, even if the full
// loader could still read it.
TEST(PlainCategoryReaderTest, ShippedFilesReadAsTheJsonSays) {
    size_t files = 0;
    for (const fs::directory_entry& file :
         fs::directory_iterator(std::string(PELLMOOR_SOURCE_DIR) + "/content/categories")) {
        // Names the file in a failure message. The ASSERT lines below leave the whole test, so the
        // files after a failing one are not visited.
        SCOPED_TRACE(file.path().filename().string());
        const ReadResult read = ReadWholeFile(file.path().string());
        ASSERT_EQ(read.status, ReadStatus::Ok);
        const std::optional<LanguageLists> lists = ReadPlainCategory(read.bytes);
        ASSERT_TRUE(lists.has_value());
        const nlohmann::json json = nlohmann::json::parse(read.bytes);
        for (size_t language = 0; language < kLanguageCount; ++language) {
            const nlohmann::json& list = json["questions"][std::string(kLanguageCodes[language])];
            // The sizes must agree before the entries are compared, because the index below runs
            // over the JSON list and would pass the end of a shorter one.
            ASSERT_EQ((*lists)[language].size(), list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                const QuestionEntry& entry = (*lists)[language][i];
                EXPECT_EQ(entry.choice1, list[i]["choice1"].get<std::string>());
                EXPECT_EQ(entry.choice2, list[i]["choice2"].get<std::string>());
                EXPECT_EQ(entry.choice1votes, list[i]["choice1votes"].get<int>());
                EXPECT_EQ(entry.choice2votes, list[i]["choice2votes"].get<int>());
            }
        }
        ++files;
    }
    // An empty directory would run the loop zero times and pass without comparing anything.
    EXPECT_GT(files, 0u);
}

// One category whose first English question is `question`, the other languages plain.
std::string CategoryFile(const std::string& question) {
    std::string lists;
    for (const std::string_view code : kLanguageCodes) {
        // The question is spliced in as raw text, so its key order, escapes and number spelling
        // reach the readers exactly as the case wrote them. A comma goes before each list but the
        // first.
        lists +=
            std::string(lists.empty() ? "" : ",") + "\"" + std::string(code) + "\":[" +
            (code == "EN" ? question : R"({"choice1":"a","choice2":"b","choice1votes":1,"choice2votes":2})") +
            "]";
    }
    return "{\"questions\":{" + lists + "}}";
}

TEST(PlainCategoryReaderTest, ValidButUnusualFilesStillLoadThroughTheThoroughReader) {
    struct Case {
        const char* label;
        std::string question;
        bool quick; // whether the quick reader takes it itself
        QuestionEntry expected;
    };
    // Raw strings keep the backslashes for the reader to decode: \"hi\"\\\/ in the file must load
    // as "hi"\/ with its quotes. A case marked false must be declined by the quick reader, yet
    // still load with the expected values: 12.0 becomes the integer 12.
    const std::vector<Case> cases{
        {"keys in another order",
         R"({"choice2votes":2,"choice2":"b","choice1":"a","choice1votes":1})",
         true,
         {"a", "b", 1, 2}},
        {"short escapes",
         R"({"choice1":"say \"hi\"\\\/","choice2":"b\tc","choice1votes":0,"choice2votes":-5})",
         true,
         {"say \"hi\"\\/", "b\tc", 0, -5}},
        {"a \\u escape",
         R"({"choice1":"caf\u00e9","choice2":"b","choice1votes":1,"choice2votes":2})",
         false,
         {"café", "b", 1, 2}},
        {"a count written with a fraction part",
         R"({"choice1":"a","choice2":"b","choice1votes":12.0,"choice2votes":2})",
         false,
         {"a", "b", 12, 2}},
        {"the largest count",
         R"({"choice1":"a","choice2":"b","choice1votes":21474835,"choice2votes":2})",
         true,
         {"a", "b", 21474835, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = CategoryFile(c.question);
        // EXPECT rather than ASSERT, so the load below is still checked when the wrong reader took
        // the file.
        EXPECT_EQ(ReadPlainCategory(bytes).has_value(), c.quick);
        const std::map<std::string, std::string> files{
            {"categories.json", R"([{"name":"A","file":"a.json","title":["A","A","A","A","A","B"]}])"},
            {"a.json", bytes},
            {"translations.json", "{}"}};
        const ContentResult result = test::LoadFromMemory(files);
        ASSERT_TRUE(result.content.has_value()) << result.error;
        // Language 0 is EN, the one list that holds the case's question; the others hold the plain
        // one.
        const QuestionEntry& loaded = result.content->categories[0].questions[0][0];
        EXPECT_EQ(loaded.choice1, c.expected.choice1);
        EXPECT_EQ(loaded.choice2, c.expected.choice2);
        EXPECT_EQ(loaded.choice1votes, c.expected.choice1votes);
        EXPECT_EQ(loaded.choice2votes, c.expected.choice2votes);
    }
}

} // namespace
} // namespace pellmoor
