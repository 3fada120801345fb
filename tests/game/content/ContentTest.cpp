// Test labels: threads
// The question content as the game loads it: the shipped deck, a valid folder in order, links kept
// inside the folder, and the first fault of each kind reported with its file, pointer and reason
// (one table of damaged folders); then the six language codes and the UTF-8 rules the texts obey.
#include "game/content/Content.h"

#include "engine/io/Utf8.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A content folder held in memory so each case can break exactly one thing before it is written out.
struct Folder {
    // Keyed by path relative to the content folder. The values are ordered_json, so members are
    // written in the order the test added them, not sorted by name.
    std::map<std::string, Json> json;
    std::map<std::string, std::string> raw; // written byte for byte, in place of json
    // Directories to create besides the files, so that a folder can stand where the loader expects
    // a file.
    std::vector<std::string> subfolders;
};

// Builds the value of one category file: a list of four questions for each language code. Each
// text names its language, category, index and side, as in "EN standard 0 a", so a test that reads
// one back can tell exactly which list and position it came from.
Json Questions(const std::string& category) {
    Json lists = Json::object();
    for (const std::string_view code : kLanguageCodes) {
        Json list = Json::array();
        for (int i = 0; i < 4; ++i) {
            const std::string stem = std::string(code) + " " + category + " " + std::to_string(i);
            // Each inner pair starts with a text, so nlohmann turns the braces into an object with
            // four members. The two counts differ (100 + i and i), which would expose swapped
            // sides.
            list.push_back({{"choice1", stem + " a"},
                            {"choice2", stem + " b"},
                            {"choice1votes", 100 + i},
                            {"choice2votes", i}});
        }
        lists[std::string(code)] = std::move(list);
    }
    return {{"questions", std::move(lists)}};
}

// Repeats a whole piece, since the fill constructor of std::string takes one char and "é" or "ü"
// is two bytes in UTF-8. Repeated("ü", 71) is 71 characters but 142 bytes.
std::string Repeated(std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The smallest folder the tests start from: two categories, their files and two translations. It
// is built anew on each call, so what one case breaks never reaches the next.
Folder ValidFolder() {
    Folder folder;
    folder.json["categories.json"] = Json::parse(R"([
        {"name": "STANDARD", "file": "categories/standard.json",
         "title": ["Standard", "Estándar", "Padrão", "Standard", "Standard", "Standard"]},
        {"name": "FOOD", "file": "categories/food.json",
         "title": ["Food", "Comida", "Comida", "Essen", "Nourriture", "Cibo"]}
    ])");
    folder.json["categories/standard.json"] = Questions("standard");
    folder.json["categories/food.json"] = Questions("food");
    folder.json["translations.json"] = Json::parse(R"({
        "OR": ["OR", "O", "OU", "ODER", "OU", "O"],
        "Skip": ["Skip", "Saltar", "Pular", "Überspringen", "Passer", "Salta"]
    })");
    return folder;
}

// The helpers from here to Question return references into the folder, so assigning through them
// edits the file that Write will produce. The at() call throws if the file was already erased from
// json, so a case must edit before it erases.
Json& Entry(Folder& folder, size_t index) {
    return folder.json.at("categories.json")[index];
}
// Takes the short category name: "food" leads to categories/food.json. Indexing with a key the
// object lacks adds it, which is how the cases create lists such as "XX" or "GB".
Json& Lists(Folder& folder, const std::string& category) {
    return folder.json.at("categories/" + category + ".json")["questions"];
}
// A misspelt code does not fail here: nlohmann adds the key and grows a new array for it, so the
// test would then report an unknown language instead of the fault it meant to plant.
Json& Question(Folder& folder, const std::string& category, const char* code, size_t index) {
    return Lists(folder, category)[code][index];
}

// Duplicate keys cannot exist in a parsed value, so those cases edit the written text.
void DuplicateKey(Folder& folder, const std::string& file, const std::string& member) {
    // dump() without an indent puts no space after a colon, so member has to be written the same
    // way, as "file":"categories/food.json". The first match in the text is the one that gets the
    // duplicate.
    std::string text = folder.json.at(file).dump();
    const size_t at = text.find(member);
    // A fatal assertion leaves only this helper. The case then goes on with the folder unedited,
    // and its expected error fails to match as well.
    ASSERT_NE(at, std::string::npos) << member;
    // Cuts at the first colon and keeps the quotes, so "file":"categories/food.json" gives "file"
    // with its quotes. A key that itself holds a colon would be cut short.
    const std::string key = member.substr(0, member.find(':'));
    // The extra member goes in front of the real one, giving
    // "file":"first","file":"categories/food.json". Parsing keeps no trace of such a pair, so only
    // the text can carry it.
    text.insert(at, key + ":\"first\",");
    // From here on the raw text stands for this file, and later edits to its json value no longer
    // reach the disk. Edits to the same file must therefore come before this call.
    folder.raw[file] = text;
}

// Gives each test its own temporary directory, in which Write lays out one numbered content folder
// per call. Tests may also place things beside those folders, as the link test does, and still
// have them removed at the end.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pellmoor-content-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of pattern.
        // The root is stored only after it succeeds; on failure GoogleTest skips the test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
    }

    void TearDown() override {
        // With an error_code, remove_all reports a failed removal there instead of throwing, so
        // cleanup cannot fail a test. It deletes links themselves and does not follow them.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // Writes the folder to disk and returns its path for LoadContent. Values in json come first,
    // then the raw texts, then the bare directories.
    std::string Write(const Folder& folder) {
        // A new number for each call means no file from an earlier case is left behind. Cases that
        // erase a file count on this: in a reused directory the old copy would still be found.
        const std::string dir = m_Root + "/" + std::to_string(m_Written++);
        const auto put = [&](const std::string& path, const std::string& bytes) {
            // Paths such as categories/food.json need their parent first, because opening a file
            // for writing does not create directories.
            fs::create_directories(fs::path(dir + "/" + path).parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before any loader opens it.
            std::ofstream(dir + "/" + path, std::ios::binary) << bytes;
        };
        fs::create_directories(dir);
        for (const auto& [path, value] : folder.json) {
            // A path present in both maps is written from raw alone.
            if (!folder.raw.contains(path)) {
                // dump throws on text that is not valid UTF-8, so a case with bad bytes has to go
                // through raw.
                put(path, value.dump(2));
            }
        }
        // This also covers paths that json does not hold, such as categories/..food.json in the
        // valid-folder test.
        for (const auto& [path, bytes] : folder.raw) {
            put(path, bytes);
        }
        // Creating a directory fails where a file already stands, so a case that wants a folder at
        // a file's path must first erase that file from json.
        for (const std::string& path : folder.subfolders) {
            fs::create_directories(dir + "/" + path);
        }
        return dir;
    }

    std::string m_Root;
    int m_Written = 0;
};

TEST_F(ContentTest, ShippedContentLoads) {
    // The macro is a string literal that joins with "/content", so the test reads the deck in the
    // source tree itself. An edit to that deck can fail this test without any change to the code.
    const ContentResult result = LoadContent(PELLMOOR_SOURCE_DIR "/content");
    // Has to be fatal: the lines below dereference the optional, which is empty after a fault.
    ASSERT_TRUE(result.content.has_value()) << result.error;
    EXPECT_EQ(result.error, "");
    const GameContent& content = *result.content;
    ASSERT_FALSE(content.categories.empty());
    EXPECT_EQ(content.categories[0].name, "STANDARD");
    // Every language shows the same dilemma at the same index, so the lists must line up.
    for (const CategoryContent& category : content.categories) {
        // List 0 is the English one, and the other languages are measured against it.
        for (const auto& list : category.questions) {
            EXPECT_EQ(list.size(), category.questions[0].size()) << category.name;
        }
    }
    EXPECT_TRUE(content.translations.contains("OR"));
}

TEST_F(ContentTest, ValidFolderLoadsEverythingInOrder) {
    Folder folder = ValidFolder();
    // Boundaries that must pass, and a path that only looks like it climbs out.
    Question(folder, "standard", "EN", 0)["choice1votes"] = kMaxStoredVotes;
    // Only the upper bound is a limit on votes as such; downwards, the whole 32-bit range is
    // accepted, negative counts included.
    Question(folder, "standard", "EN", 0)["choice2votes"] = INT32_MIN;
    // Written out as 1520.0, a JSON decimal. It has to load as 1520, because a decimal without a
    // fraction counts as a whole number; 12.5 is refused in the table further down.
    Question(folder, "standard", "EN", 1)["choice1votes"] = 1520.0;
    Question(folder, "standard", "EN", 1)["choice2votes"] = -1;
    Question(folder, "food", "IT", 3)["choice1"] = "Pizza 🍕 e basta";
    // Each "é" is two bytes, so this text is twice as many bytes as the limit allows characters.
    // It passes only if the loader counts code points.
    Question(folder, "food", "FR", 1)["choice2"] = Repeated("é", kMaxChoiceCodePoints);
    // English has its own, lower limit, so its boundary is tried separately from the French one
    // above.
    Question(folder, "food", "EN", 1)["choice2"] = std::string(kMaxEnglishChoiceCodePoints, 'x');
    // The file name begins with two dots but is not the component "..", so a check that merely
    // searched for ".." in the text would wrongly refuse it.
    Entry(folder, 1)["file"] = "./categories/..food.json";
    // Copies the food file after the edits above, so they travel with it. Moved up before them,
    // this line would lose the pizza text and the longest French and English sides, and the checks
    // on them below would fail.
    folder.raw["categories/..food.json"] = folder.json.at("categories/food.json").dump();

    const ContentResult result = LoadContent(Write(folder));
    ASSERT_TRUE(result.content.has_value()) << result.error;
    const GameContent& content = *result.content;
    ASSERT_EQ(content.categories.size(), 2u);
    EXPECT_EQ(content.categories[0].name, "STANDARD");
    EXPECT_EQ(content.categories[1].name, "FOOD");
    // The titles follow the order of the language codes, so PT picks the third text of the list.
    EXPECT_EQ(content.categories[0].titles[static_cast<size_t>(LanguageIndex("PT"))], "Padrão");
    EXPECT_EQ(content.categories[1].titles[static_cast<size_t>(LanguageIndex("FR"))], "Nourriture");

    const std::vector<QuestionEntry>& english = content.categories[0].questions[0];
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(english[0].choice1, "EN standard 0 a");
    EXPECT_EQ(english[0].choice2, "EN standard 0 b");
    EXPECT_EQ(english[0].choice1votes, kMaxStoredVotes);
    EXPECT_EQ(english[0].choice2votes, INT32_MIN);
    EXPECT_EQ(english[1].choice1votes, 1520);
    EXPECT_EQ(english[1].choice2votes, -1);
    // List 3 is German and index 2 its third question. Together with the Italian (5) and French
    // (4) checks below, this shows that each list lands at the index of its language code.
    EXPECT_EQ(content.categories[0].questions[3][2].choice1, "DE standard 2 a");
    EXPECT_EQ(content.categories[1].questions[5][3].choice1, "Pizza 🍕 e basta");
    EXPECT_EQ(content.categories[1].questions[4][1].choice2, Repeated("é", kMaxChoiceCodePoints));

    ASSERT_EQ(content.translations.size(), 2u);
    EXPECT_EQ(content.translations.at("Skip")[3], "Überspringen");
}

TEST_F(ContentTest, ALinkIsFollowedOnlyWhileItStaysInsideTheFolder) {
    // The path rule reads only the text of a path; where a link really points is checked as well.
    const std::string dir = Write(ValidFolder());
    const std::string food = dir + "/categories/food.json";
    const std::string outside = m_Root + "/outside.json";
    // Moves the real file out, so that the link made next has a valid target. The load must then
    // fail because of where the file lies, not because it is missing.
    fs::rename(food, outside);
    fs::create_symlink(outside, food);
    EXPECT_EQ(LoadContent(dir).error, "categories/food.json: : the file lies outside the content folder");
    // Removes the link and not the file it points to, which the next link needs. The name must be
    // free, since create_symlink fails on an existing one.
    fs::remove(food);
    // A relative target is resolved from the directory that holds the link: up from categories, up
    // from the numbered folder, and so to outside.json in the test's root.
    fs::create_symlink("../../outside.json", food);
    EXPECT_EQ(LoadContent(dir).error, "categories/food.json: : the file lies outside the content folder");

    // A link that stays inside is an ordinary file, and so is the folder itself reached by a link.
    fs::remove(food);
    // The same file, now back within the folder under another name; only its location has changed
    // between the refused and the accepted load.
    fs::rename(outside, dir + "/food-real.json");
    fs::create_symlink("../food-real.json", food);
    EXPECT_EQ(LoadContent(dir).error, "");
    // Here the root is the link. Comparing the files' real paths with the root as it was passed in
    // would refuse every one of them, so the root's real path has to count too.
    fs::create_directory_symlink(dir, m_Root + "/linked");
    EXPECT_EQ(LoadContent(m_Root + "/linked").error, "");
}

// Runs each row on a fresh valid folder with its damage applied. Rows with two faults also fix the
// order of the checks, so moving a check in the loader can change which message is expected here.
TEST_F(ContentTest, ReportsTheFirstFaultWithFilePointerAndReason) {
    struct Case {
        const char* label;
        // Gets a freshly built valid folder, before it is written to disk.
        std::function<void(Folder&)> mutate;
        // The full message, in the form file, JSON pointer, reason. A fault of the whole file has
        // an empty pointer, which leaves ": : " in the middle.
        std::string expected;
        bool prefixOnly = false; // for the JSON library's own wording
    };
    // Some of the lambdas capture this by reference, so it has to stay declared before the table
    // and outlive the loop that runs them.
    const std::string standard = "categories/standard.json";
    // Positions in the messages can be counted by hand. The broken JSON is 14 characters long, so
    // the parser stops at column 15. In the invalid UTF-8 row the bytes {"OR":["O take offsets 0
    // to 8, so the bad lead byte is at 9.
    const std::vector<Case> cases = {
        // Whole files.
        {"no category list", [](Folder& f) { f.json.erase("categories.json"); },
         "categories.json: : cannot open file"},
        {"category file missing", [](Folder& f) { f.json.erase("categories/food.json"); },
         "categories/food.json: : cannot open file"},
        {"category file is a folder",
         [](Folder& f) {
             // Both steps are needed: while the json entry remained, Write would put a file at
             // this path and then could not create the folder.
             f.json.erase("categories/food.json");
             f.subfolders.push_back("categories/food.json");
         },
         "categories/food.json: : not a regular file"},
        {"empty file", [](Folder& f) { f.raw["translations.json"] = ""; },
         "translations.json: : file is empty"},
        {"broken JSON", [&](Folder& f) { f.raw[standard] = R"({"questions": )"; },
         "categories/standard.json: : parse error at line 1, column 15: ", true},
        {"invalid UTF-8", [](Folder& f) { f.raw["translations.json"] = "{\"OR\":[\"O\xC3(\"]}"; },
         "translations.json: : invalid UTF-8 at byte 9"},
        {"nested too deep",
         [&](Folder& f) {
             // Far beyond the limit on purpose: at this depth, code that recursed once per level
             // could run out of stack before it reported anything.
             f.raw[standard] = R"({"questions":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
         },
         "categories/standard.json: : nested deeper than 64 levels"},
        {"file larger than the limit",
         [&](Folder& f) { f.raw["translations.json"] = std::string(kMaxContentFileBytes + 1, ' '); },
         "translations.json: : file is larger than 8388608 bytes"},
        {"duplicate key inside a later list element",
         [&](Folder& f) {
             // A text just before it checks that plain values count as elements too.
             Question(f, "standard", "ES", 1) = "not a question";
             // Must follow the edit above, which it writes out with the rest. The text at index 1
             // is itself a fault, yet the duplicate at index 2 is the one expected, so duplicate
             // keys are reported before the shape of the questions is checked.
             DuplicateKey(f, standard, R"("choice1":"ES standard 2 a")");
         },
         R"(categories/standard.json: /questions/ES/2/choice1: key "choice1" appears more than once)"},
        {"duplicate key after an earlier array",
         [](Folder& f) { DuplicateKey(f, "categories.json", R"("file":"categories/food.json")"); },
         R"(categories.json: /1/file: key "file" appears more than once)"},

        // The category list.
        {"list is not an array", [](Folder& f) { f.json["categories.json"] = Json::object(); },
         "categories.json: : expected an array of categories, found an object"},
        {"no categories", [](Folder& f) { f.json["categories.json"] = Json::array(); },
         "categories.json: : expected at least one category"},
        {"entry is not an object", [](Folder& f) { Entry(f, 0) = "STANDARD"; },
         "categories.json: /0: expected an object, found a text"},
        {"unknown entry key", [](Folder& f) { Entry(f, 0)["titles"] = Entry(f, 0)["title"]; },
         R"(categories.json: /0/titles: unknown key "titles")"},
        {"missing name", [](Folder& f) { Entry(f, 0).erase("name"); },
         "categories.json: /0/name: missing category name"},
        {"empty name", [](Folder& f) { Entry(f, 0)["name"] = ""; },
         "categories.json: /0/name: text is empty"},
        {"blank name", [](Folder& f) { Entry(f, 0)["name"] = " \t"; },
         "categories.json: /0/name: text is only whitespace"},
        {"name is a number", [](Folder& f) { Entry(f, 0)["name"] = 7; },
         "categories.json: /0/name: expected a text, found a whole number"},
        {"duplicate name", [](Folder& f) { Entry(f, 1)["name"] = "STANDARD"; },
         R"(categories.json: /1/name: duplicate category name "STANDARD" (first at /0/name))"},
        {"missing file", [](Folder& f) { Entry(f, 1).erase("file"); },
         "categories.json: /1/file: missing file path"},
        {"absolute path", [](Folder& f) { Entry(f, 1)["file"] = "/etc/passwd"; },
         R"(categories.json: /1/file: path "/etc/passwd" must be relative to the content folder)"},
        {"climbs out at the start", [](Folder& f) { Entry(f, 1)["file"] = "../food.json"; },
         R"(categories.json: /1/file: path "../food.json" leaves the content folder)"},
        {"climbs out in the middle", [](Folder& f) { Entry(f, 1)["file"] = "categories/../../food.json"; },
         R"(categories.json: /1/file: path "categories/../../food.json" leaves the content folder)"},
        {"climbs out at the end", [](Folder& f) { Entry(f, 1)["file"] = "categories/.."; },
         R"(categories.json: /1/file: path "categories/.." leaves the content folder)"},
        {"backslash", [](Folder& f) { Entry(f, 1)["file"] = "categories\\food.json"; },
         R"(categories.json: /1/file: path "categories\\food.json" must use forward slashes)"},
        {"missing titles", [](Folder& f) { Entry(f, 0).erase("title"); },
         "categories.json: /0/title: missing titles"},
        {"five titles", [](Folder& f) { Entry(f, 0)["title"].erase(5); },
         "categories.json: /0/title: expected 6 titles, found 5"},
        {"seven titles", [](Folder& f) { Entry(f, 0)["title"].push_back("Extra"); },
         "categories.json: /0/title: expected 6 titles, found 7"},
        {"titles not an array", [](Folder& f) { Entry(f, 0)["title"] = "Standard"; },
         "categories.json: /0/title: expected an array of 6 titles, found a text"},
        {"empty title", [](Folder& f) { Entry(f, 1)["title"][3] = ""; },
         "categories.json: /1/title/3: text is empty"},

        // A category file.
        {"category file not an object", [&](Folder& f) { f.json[standard] = Json::array(); },
         "categories/standard.json: : expected an object, found an array"},
        {"unknown top-level key", [&](Folder& f) { f.json[standard]["version"] = 1; },
         R"(categories/standard.json: /version: unknown key "version")"},
        {"no questions", [&](Folder& f) { f.json[standard].erase("questions"); },
         "categories/standard.json: /questions: missing questions object"},
        {"questions not an object", [&](Folder& f) { f.json[standard]["questions"] = Json::array(); },
         "categories/standard.json: /questions: expected an object of language lists, found an array"},
        {"missing language", [](Folder& f) { Lists(f, "standard").erase("IT"); },
         "categories/standard.json: /questions/IT: missing language list"},
        {"unknown language", [](Folder& f) { Lists(f, "standard")["XX"] = Lists(f, "standard")["EN"]; },
         R"(categories/standard.json: /questions/XX: unknown language code "XX")"},
        {"lower-case language", [](Folder& f) { Lists(f, "standard")["en"] = Lists(f, "standard")["EN"]; },
         R"(categories/standard.json: /questions/en: unknown language code "en")"},
        {"list not an array", [](Folder& f) { Lists(f, "standard")["PT"] = Json::object(); },
         "categories/standard.json: /questions/PT: expected an array of questions, found an object"},
        {"empty list", [](Folder& f) { Lists(f, "standard")["DE"] = Json::array(); },
         "categories/standard.json: /questions/DE: expected at least one question"},
        {"question not an object", [](Folder& f) { Question(f, "standard", "FR", 1) = "Fly or swim"; },
         "categories/standard.json: /questions/FR/1: expected an object, found a text"},
        {"misspelt count key",
         [](Folder& f) {
             Json& q = Question(f, "standard", "EN", 0);
             q["choice1vote"] = q["choice1votes"];
             // The question now has an unknown key and also lacks choice1votes. The unknown key is
             // expected, which points straight at the misspelling.
             q.erase("choice1votes");
         },
         R"(categories/standard.json: /questions/EN/0/choice1vote: unknown key "choice1vote")"},
        {"missing text", [](Folder& f) { Question(f, "standard", "EN", 0).erase("choice2"); },
         "categories/standard.json: /questions/EN/0/choice2: missing text"},
        {"missing count", [](Folder& f) { Question(f, "standard", "IT", 3).erase("choice2votes"); },
         "categories/standard.json: /questions/IT/3/choice2votes: missing count"},
        {"empty text", [](Folder& f) { Question(f, "standard", "PT", 2)["choice1"] = ""; },
         "categories/standard.json: /questions/PT/2/choice1: text is empty"},
        {"text is a number", [](Folder& f) { Question(f, "standard", "PT", 2)["choice2"] = 2; },
         "categories/standard.json: /questions/PT/2/choice2: expected a text, found a whole number"},
        // A side's length is counted in characters: 71 two-byte ones are too many, 70 are not (below).
        {"side too long for a card",
         [](Folder& f) { Question(f, "standard", "DE", 2)["choice2"] = Repeated("ü", 71); },
         "categories/standard.json: /questions/DE/2/choice2: text has 71 characters, more than the 70 a "
         "card shows in DE"},
        {"English side held to 60",
         [](Folder& f) { Question(f, "food", "EN", 3)["choice1"] = std::string(61, 'x'); },
         "categories/food.json: /questions/EN/3/choice1: text has 61 characters, more than the 60 a card "
         "shows in EN"},
        {"count far too large",
         [](Folder& f) { Question(f, "standard", "ES", 3)["choice1votes"] = 30000000; },
         "categories/standard.json: /questions/ES/3/choice1votes: count 30000000 exceeds 21474835"},
        {"count one too large",
         [](Folder& f) { Question(f, "standard", "ES", 3)["choice2votes"] = 21474836; },
         "categories/standard.json: /questions/ES/3/choice2votes: count 21474836 exceeds 21474835"},
        {"decimal count too large", [](Folder& f) { Question(f, "standard", "ES", 0)["choice2votes"] = 3e7; },
         "categories/standard.json: /questions/ES/0/choice2votes: count 30000000.0 exceeds 21474835"},
        {"count below 32 bits",
         [](Folder& f) { Question(f, "standard", "DE", 1)["choice1votes"] = int64_t{INT32_MIN} - 1; },
         "categories/standard.json: /questions/DE/1/choice1votes: count -2147483649 is below -2147483648"},
        {"fractional count", [](Folder& f) { Question(f, "standard", "FR", 0)["choice1votes"] = 12.5; },
         "categories/standard.json: /questions/FR/0/choice1votes: count 12.5 is not a whole number"},
        {"count as text", [](Folder& f) { Question(f, "standard", "FR", 0)["choice1votes"] = "12"; },
         "categories/standard.json: /questions/FR/0/choice1votes: expected a whole-number count, found a "
         "text"},
        {"count as boolean", [](Folder& f) { Question(f, "standard", "FR", 0)["choice2votes"] = true; },
         "categories/standard.json: /questions/FR/0/choice2votes: expected a whole-number count, found a "
         "boolean"},
        {"count as null", [](Folder& f) { Question(f, "standard", "FR", 0)["choice2votes"] = nullptr; },
         "categories/standard.json: /questions/FR/0/choice2votes: expected a whole-number count, found null"},
        {"fault in the second category file", [](Folder& f) { Lists(f, "food").erase("FR"); },
         "categories/food.json: /questions/FR: missing language list"},

        // Translations.
        {"no translations", [](Folder& f) { f.json.erase("translations.json"); },
         "translations.json: : cannot open file"},
        {"translations not an object", [](Folder& f) { f.json["translations.json"] = Json::array(); },
         "translations.json: : expected an object of translations, found an array"},
        {"five texts", [](Folder& f) { f.json["translations.json"]["OR"].erase(0); },
         "translations.json: /OR: expected 6 texts, found 5"},
        {"texts not an array", [](Folder& f) { f.json["translations.json"]["Skip"] = "Skip"; },
         "translations.json: /Skip: expected an array of 6 texts, found a text"},
        {"empty text", [](Folder& f) { f.json["translations.json"]["OR"][2] = ""; },
         "translations.json: /OR/2: text is empty"},
        {"empty key", [](Folder& f) { f.json["translations.json"][""] = f.json["translations.json"]["OR"]; },
         "translations.json: /: translation key is empty"},
        {"key needing pointer escapes",
         [](Folder& f) {
             // Two plain texts make an array, not an object, because neither is a key and value
             // pair. In a JSON pointer "~" is written ~0 and "/" is written ~1, so a/b~c becomes
             // a~1b~0c.
             f.json["translations.json"]["a/b~c"] = {"1", "2"};
         },
         "translations.json: /a~1b~0c: expected 6 texts, found 2"},

        // Which fault comes first.
        {"category list before category files",
         [](Folder& f) {
             // The missing file belongs to the first entry and the short title list to the second.
             // The title fault wins, so the whole category list is checked before a category file
             // is opened.
             f.json.erase("categories/standard.json");
             Entry(f, 1)["title"].erase(0);
         },
         "categories.json: /1/title: expected 6 titles, found 5"},
        {"category files before translations",
         [](Folder& f) {
             f.json.erase("translations.json");
             // The last question file read is broken and translations.json is absent; the question
             // fault is expected, so translations come last.
             Question(f, "food", "EN", 0)["choice1"] = "";
         },
         "categories/food.json: /questions/EN/0/choice1: text is empty"},
        {"unknown language before missing ones",
         [](Folder& f) {
             // English is the first language and now missing, yet the unknown "GB" is expected:
             // the keys present are checked before the absent ones are looked for.
             Lists(f, "standard").erase("EN");
             Lists(f, "standard")["GB"] = Lists(f, "standard")["ES"];
         },
         R"(categories/standard.json: /questions/GB: unknown language code "GB")"},
        {"a language one question short", [](Folder& f) { Lists(f, "food")["DE"].erase(3); },
         "categories/food.json: /questions/DE: expected 4 questions as in EN, found 3"},
        {"a language one question long, before a fault inside it",
         [](Folder& f) {
             // French now has five questions against four in English, and its second one has an
             // empty side. The length is expected, so a list is counted before its questions are
             // read.
             Lists(f, "standard")["FR"].push_back(Question(f, "standard", "FR", 0));
             Question(f, "standard", "FR", 1)["choice1"] = "";
         },
         "categories/standard.json: /questions/FR: expected 4 questions as in EN, found 5"},
        {"earlier language before a later one",
         [](Folder& f) {
             // The Italian fault is planted first and at a lower index, but the Spanish one is
             // expected: languages are gone through in order, and each list is finished before the
             // next begins.
             Question(f, "standard", "IT", 0)["choice1"] = "";
             Question(f, "standard", "ES", 3)["choice2"] = "";
         },
         "categories/standard.json: /questions/ES/3/choice2: text is empty"},
    };

    for (const Case& c : cases) {
        // Adds the row's label to a failure message, since every row fails at the same assertions
        // below.
        SCOPED_TRACE(c.label);
        Folder folder = ValidFolder();
        c.mutate(folder);
        const ContentResult result = LoadContent(Write(folder));
        // After a fault there is no partial content to use, only the message.
        EXPECT_FALSE(result.content.has_value());
        if (c.prefixOnly) {
            // What follows the column number is worded by nlohmann, so it is left out of the
            // comparison.
            EXPECT_TRUE(result.error.starts_with(c.expected)) << result.error;
        } else {
            EXPECT_EQ(result.error, c.expected);
        }
    }
}

TEST(ContentLanguageTest, LanguageIndexKnowsOnlyTheSixCodes) {
    for (size_t i = 0; i < kLanguageCodes.size(); ++i) {
        // The index is the position in kLanguageCodes, the same one that selects a title or a
        // question list.
        EXPECT_EQ(LanguageIndex(kLanguageCodes[i]), static_cast<int>(i));
    }
    // Codes match whole and by case: "E" is only a start of one and "ENG" goes past one. The -1
    // has to be tested before it is used as an index, because cast to size_t it becomes a huge
    // number.
    for (const std::string_view code : {"", "en", "GB", "ENG", "E"}) {
        EXPECT_EQ(LanguageIndex(code), -1) << code;
    }
}

TEST(ContentUtf8Test, ValidatesStrictly) {
    struct Case {
        // When adding bytes, keep in mind that a \x escape takes in every hex digit after it. The
        // "(" in "\xC3(" ends the escape, where a letter from a to f would become part of it.
        std::string text;
        // Byte offset where the first bad sequence begins, not where the fault shows. In "a\xC3"
        // the text ends at offset 2, but the lead byte at 1 is reported.
        size_t invalidAt;
    };
    // npos cannot be a real offset, so it marks a text without a fault; offset 0 could not, since
    // a fault may sit there.
    constexpr size_t kValid = std::string_view::npos;
    const std::vector<Case> cases = {
        {"", kValid},
        {"plain", kValid},
        {"Zoë 日本 🎉", kValid},
        {"\xEF\xBF\xBF", kValid},     // U+FFFF
        {"\xF4\x8F\xBF\xBF", kValid}, // U+10FFFF, the last code point
        {"ab\x80", 2},                // stray continuation byte
        {"a\xC3", 1},                 // cut short at the end
        {"\xC3(", 0},                 // lead byte without continuation
        {"\xC0\x80", 0},              // overlong NUL
        {"\xE0\x9F\xBF", 0},          // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", 0},      // overlong four-byte form
        {"ok\xED\xA0\x80", 2},        // surrogate
        {"\xF4\x90\x80\x80", 0},      // past U+10FFFF
        {"\xFF", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvalidUtf8Offset(c.text), c.invalidAt) << testing::PrintToString(c.text);
        // Ties the yes-or-no answer to the offset, so the two functions cannot drift apart on
        // these texts.
        EXPECT_EQ(IsValidUtf8(c.text), c.invalidAt == kValid) << testing::PrintToString(c.text);
    }
}

TEST(ContentUtf8Test, EditsNeverSplitACodePoint) {
    // One, two, three and four bytes: ten in all, but four code points.
    EXPECT_EQ(CodePointCount("aé日🎉"), 4u);
    // Each byte that fits no sequence counts as one, so "a" and two bad bytes make three.
    EXPECT_EQ(CodePointCount("a\xFF\xFF"), 3u);

    struct Case {
        std::string before;
        std::string after;
    };
    // The rows with bad bytes show that broken text loses a single byte at a time. A code point
    // has at most three continuation bytes, so the four in the last row cannot belong together and
    // only one goes. An empty text stays empty.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"ab", "a"},
                                           {"aé", "a"},
                                           {"a日", "a"},
                                           {"a🎉", "a"},
                                           {"a\xFF", "a"},
                                           {"🎉\x80", "🎉"},
                                           {"a\x80\x80\x80\x80", "a\x80\x80\x80"}}) {
        // The removal works in place, so it gets a copy and the original remains for the failure
        // message.
        std::string text = c.before;
        RemoveLastCodePoint(text);
        EXPECT_EQ(text, c.after) << testing::PrintToString(c.before);
    }

    EXPECT_EQ(TruncateToCodePoints("aé日🎉", 0), "");
    // The limit counts code points: two of them keep "aé", which is three bytes.
    EXPECT_EQ(TruncateToCodePoints("aé日🎉", 2), "aé");
    EXPECT_EQ(TruncateToCodePoints("aé日🎉", 4), "aé日🎉");
    // A limit above the length returns the text unchanged, without padding.
    EXPECT_EQ(TruncateToCodePoints("aé日🎉", 9), "aé日🎉");
}

} // namespace
} // namespace pellmoor
