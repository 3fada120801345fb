// Test labels: threads
// A launch parses the category files on a few threads at once (LoadContent); the fuzz tests and
// anyone with files in memory read them one by one (LoadContentFrom). Both must give the same
// content, and for broken content the same first fault, whichever files are broken. So must a page's
// reading in steps (LoadContentOutline, then LoadCategoryQuestions).
#include "game/content/Content.h"
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

constexpr int kCategories = 7;

std::string CategoryFile(int index) {
    std::string name = "categories/c";
    name += std::to_string(index);
    name += ".json";
    return name;
}

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + a temporary string.
std::map<std::string, std::string> ValidFiles() {
    std::map<std::string, std::string> files;
    std::string list = "[";
    for (int c = 0; c < kCategories; ++c) {
        list += c > 0 ? "," : "";
        list += R"({"name":"C)";
        list += std::to_string(c);
        list += R"(","file":")";
        list += CategoryFile(c);
        list += R"(","title":["a","b","c","d","e","f"]})";
        std::string category = R"({"questions":{)";
        for (size_t l = 0; l < kLanguageCount; ++l) {
            category += l > 0 ? "," : "";
            category += '"';
            category += kLanguageCodes[l];
            category += R"(":[{"choice1":"one )";
            category += std::to_string(c);
            category += R"(","choice2":"two","choice1votes":)";
            category += std::to_string(10 + c);
            category += R"(,"choice2votes":3}])";
        }
        category += "}}";
        files[CategoryFile(c)] = category;
    }
    list += "]";
    files["categories.json"] = list;
    files["translations.json"] = R"({"OR":["OR","O","OU","ODER","OU","O"]})";
    return files;
}

struct Both {
    ContentResult parallel;
    ContentResult oneByOne;
};

void WriteFiles(const test::TempDir& dir, const std::map<std::string, std::string>& files) {
    std::filesystem::create_directories(dir.Path() + "/categories");
    for (const auto& [name, text] : files) {
        std::ofstream(dir.Path() + "/" + name, std::ios::binary) << text;
    }
}

Both Load(const std::map<std::string, std::string>& files) {
    test::TempDir dir;
    WriteFiles(dir, files);
    Both both;
    both.parallel = LoadContent(dir.Path());
    both.oneByOne = LoadContentFrom([&](const std::string& file) {
        auto it = files.find(file);
        return it == files.end() ? ReadWholeFile(dir.Path() + "/" + file)
                                 : ReadResult{ReadStatus::Ok, it->second, {}};
    });
    return both;
}

TEST(ContentParallelTest, ValidContentIsTheSameEitherWayAndInButtonOrder) {
    const Both both = Load(ValidFiles());
    ASSERT_TRUE(both.parallel.content.has_value()) << both.parallel.error;
    ASSERT_TRUE(both.oneByOne.content.has_value()) << both.oneByOne.error;
    ASSERT_EQ(both.parallel.content->categories.size(), static_cast<size_t>(kCategories));
    for (int c = 0; c < kCategories; ++c) {
        const CategoryContent& category = both.parallel.content->categories[static_cast<size_t>(c)];
        EXPECT_EQ(category.name, std::string("C").append(std::to_string(c)));
        EXPECT_EQ(category.questions[0].at(0).choice1votes, 10 + c);
        EXPECT_EQ(category.questions[0].at(0).choice1,
                  both.oneByOne.content->categories[static_cast<size_t>(c)].questions[0].at(0).choice1);
    }
    EXPECT_EQ(both.parallel.content->translations, both.oneByOne.content->translations);
}

TEST(ContentParallelTest, TheFirstFaultInFileOrderIsReportedWhicheverThreadFindsIt) {
    // Which files are broken; the fault named must be the earliest in reading order each time.
    const std::vector<std::vector<std::string>> broken = {
        {CategoryFile(5)},
        {CategoryFile(1), CategoryFile(4)},
        {CategoryFile(6), CategoryFile(2)},
        {CategoryFile(0), CategoryFile(3), CategoryFile(6)},
        {"translations.json"},
        {"translations.json", CategoryFile(6)},
    };
    for (const auto& names : broken) {
        std::map<std::string, std::string> files = ValidFiles();
        for (const std::string& name : names) {
            files[name] = "{\"questions\": [";
        }
        const Both both = Load(files);
        EXPECT_FALSE(both.parallel.content.has_value());
        EXPECT_FALSE(both.parallel.error.empty());
        EXPECT_EQ(both.parallel.error, both.oneByOne.error) << names.front();
    }
}

// A page reads the outline first and each category's lists in later frames.
TEST(ContentParallelTest, ReadInStepsTheContentAndItsFaultsAreTheSame) {
    test::TempDir dir;
    WriteFiles(dir, ValidFiles());
    const ContentResult whole = LoadContent(dir.Path());
    ContentResult outline = LoadContentOutline(dir.Path());
    ASSERT_TRUE(outline.content.has_value()) << outline.error;
    std::vector<CategoryContent>& categories = outline.content->categories;
    ASSERT_EQ(categories.size(), static_cast<size_t>(kCategories));
    EXPECT_EQ(outline.content->translations, whole.content->translations);
    for (size_t c = 0; c < categories.size(); ++c) {
        const CategoryContent& expected = whole.content->categories[c];
        EXPECT_EQ(categories[c].name, expected.name);
        EXPECT_EQ(categories[c].file, expected.file);
        EXPECT_EQ(categories[c].titles, expected.titles);
        EXPECT_TRUE(categories[c].questions[0].empty()) << "the outline holds no question yet";
        EXPECT_EQ(LoadCategoryQuestions(dir.Path(), categories[c]), "");
        for (size_t l = 0; l < kLanguageCount; ++l) {
            ASSERT_EQ(categories[c].questions[l].size(), expected.questions[l].size());
            EXPECT_EQ(categories[c].questions[l][0].choice1, expected.questions[l][0].choice1);
            EXPECT_EQ(categories[c].questions[l][0].choice1votes, expected.questions[l][0].choice1votes);
        }
    }

    // A broken list shows when its category's turn comes, a broken outline at once, both worded as
    // a launch that reads everything words them.
    for (const std::string& name :
         {CategoryFile(3), std::string("translations.json"), std::string("categories.json")}) {
        std::map<std::string, std::string> files = ValidFiles();
        files[name] = "{\"questions\": [";
        WriteFiles(dir, files);
        const std::string expected = LoadContent(dir.Path()).error;
        ASSERT_FALSE(expected.empty());
        ContentResult steps = LoadContentOutline(dir.Path());
        if (!steps.content) {
            EXPECT_NE(name, CategoryFile(3));
            EXPECT_EQ(steps.error, expected);
            continue;
        }
        EXPECT_EQ(name, CategoryFile(3));
        std::string fault;
        for (CategoryContent& category : steps.content->categories) {
            if (fault = LoadCategoryQuestions(dir.Path(), category); !fault.empty()) {
                EXPECT_EQ(category.file, CategoryFile(3));
                break;
            }
        }
        EXPECT_EQ(fault, expected);
    }
}

} // namespace
} // namespace pellmoor
