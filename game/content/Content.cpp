// Sections: FileChecker (reading one file and naming its first fault by JSON pointer);
// categories.json; one question and one category file; translations.json; LanguageIndex; loading
// the whole folder (category files read beside each other, then checked in button order), or its
// outline first and each category's questions later.
#include "game/content/Content.h"

#include "engine/core/Beside.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/Utf8.h"
#include "game/content/PlainCategoryReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <limits>
#include <optional>

namespace pellmoor {

namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kMinStoredVotes = std::numeric_limits<int32_t>::min();

struct ContentFault {
    std::string file;
    std::string pointer;
    std::string reason;
};

// Knows which file it is looking at, so every check can report "<file>: <pointer>: <reason>" and stop.
class FileChecker {
public:
    FileChecker(const ContentFileReader& readFile, std::string file)
        : m_ReadFile(readFile), m_File(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const {
        throw ContentFault{m_File, pointer, reason};
    }

    std::string ReadBytes() const {
        ReadResult read = m_ReadFile(m_File);
        if (read.status != ReadStatus::Ok) {
            Fail("", read.error);
        }
        return std::move(read.bytes);
    }

    Json Parse(std::string_view bytes) const {
        JsonDocument document = ParseJsonDocument(bytes);
        if (!document.error.empty()) {
            Fail(document.errorPointer, document.error);
        }
        return std::move(document.value);
    }

    Json Read() const { return Parse(ReadBytes()); }

    void Expect(bool ok, const Json& value, const std::string& pointer, std::string_view expected) const {
        if (!ok) {
            Fail(pointer, "expected " + std::string(expected) + ", found " + DescribeJsonValue(value));
        }
    }

    // Unknown keys are a fault rather than ignored: a typo such as "choice1vote" would otherwise drop
    // that value without a word. They are checked before the missing ones because the misspelt key is
    // the more useful thing to point at.
    void RejectUnknownKeys(const Json& object, const std::string& pointer,
                           std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(JsonPointerChild(pointer, key), "unknown key " + QuotedText(key));
            }
        }
    }

    const Json& Member(const Json& object, const std::string& pointer, std::string_view key,
                       std::string_view missing) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            Fail(JsonPointerChild(pointer, key), "missing " + std::string(missing));
        }
        return *found;
    }

    // The parser has already refused invalid UTF-8 anywhere in the file, so only emptiness is left.
    std::string Text(const Json& value, const std::string& pointer) const {
        Expect(value.is_string(), value, pointer, "a text");
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) {
            Fail(pointer, "text is empty");
        }
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            Fail(pointer, "text is only whitespace");
        }
        return text;
    }

    std::array<std::string, kLanguageCount> SixTexts(const Json& value, const std::string& pointer,
                                                     std::string_view noun) const {
        Expect(value.is_array(), value, pointer, "an array of 6 " + std::string(noun));
        if (value.size() != kLanguageCount) {
            Fail(pointer, "expected 6 " + std::string(noun) + ", found " + std::to_string(value.size()));
        }
        std::array<std::string, kLanguageCount> texts;
        for (size_t i = 0; i < kLanguageCount; ++i) {
            texts[i] = Text(value[i], JsonPointerChild(pointer, i));
        }
        return texts;
    }

    int32_t Count(const Json& value, const std::string& pointer) const {
        const auto exceeds = [&](const std::string& shown) {
            Fail(pointer, "count " + shown + " exceeds " + std::to_string(kMaxStoredVotes));
        };
        const auto below = [&](const std::string& shown) {
            Fail(pointer, "count " + shown + " is below " + std::to_string(kMinStoredVotes));
        };
        if (value.is_number_unsigned()) {
            const uint64_t count = value.get<uint64_t>();
            if (count > static_cast<uint64_t>(kMaxStoredVotes)) {
                exceeds(std::to_string(count));
            }
            return static_cast<int32_t>(count);
        }
        if (value.is_number_integer()) {
            const int64_t count = value.get<int64_t>();
            if (count > kMaxStoredVotes) {
                exceeds(std::to_string(count));
            }
            if (count < kMinStoredVotes) {
                below(std::to_string(count));
            }
            return static_cast<int32_t>(count);
        }
        // Spreadsheet exports write 1520 as 1520.0; the value is still whole, so it is taken.
        if (value.is_number_float()) {
            const double count = value.get<double>();
            if (!std::isfinite(count)) {
                Fail(pointer, "count is out of range");
            }
            if (std::trunc(count) != count) {
                Fail(pointer, "count " + value.dump() + " is not a whole number");
            }
            if (count > kMaxStoredVotes) {
                exceeds(value.dump());
            }
            if (count < static_cast<double>(kMinStoredVotes)) {
                below(value.dump());
            }
            return static_cast<int32_t>(count);
        }
        Fail(pointer, "expected a whole-number count, found " + DescribeJsonValue(value));
    }

    // Content ships inside the game, so a path must stay inside the content folder wherever the
    // folder is installed.
    void RelativePath(const std::string& path, const std::string& pointer) const {
        if (path.find('\0') != std::string::npos) {
            Fail(pointer, "path " + QuotedText(path) + " contains a NUL character");
        }
        if (path.front() == '/') {
            Fail(pointer, "path " + QuotedText(path) + " must be relative to the content folder");
        }
        // A backslash is "..\" on some systems, and the same content is packed for all of them.
        if (path.find('\\') != std::string::npos) {
            Fail(pointer, "path " + QuotedText(path) + " must use forward slashes");
        }
        for (size_t start = 0; start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            if (path.compare(start, end - start, "..") == 0) {
                Fail(pointer, "path " + QuotedText(path) + " leaves the content folder");
            }
            start = end + 1;
        }
    }

private:
    const ContentFileReader& m_ReadFile;
    std::string m_File;
};

struct CategoryEntry {
    std::string name;
    std::string file;
    std::array<std::string, kLanguageCount> titles;
};

std::vector<CategoryEntry> ReadCategoryList(const ContentFileReader& readFile) {
    const FileChecker checker(readFile, "categories.json");
    const Json root = checker.Read();
    checker.Expect(root.is_array(), root, "", "an array of categories");
    if (root.empty()) {
        checker.Fail("", "expected at least one category");
    }
    std::vector<CategoryEntry> entries;
    std::map<std::string, std::string, std::less<>> namePointers;
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string pointer = JsonPointerChild("", i);
        const Json& item = root[i];
        checker.Expect(item.is_object(), item, pointer, "an object");
        checker.RejectUnknownKeys(item, pointer, {"name", "file", "title"});

        CategoryEntry entry;
        const std::string namePointer = JsonPointerChild(pointer, "name");
        entry.name = checker.Text(checker.Member(item, pointer, "name", "category name"), namePointer);
        if (const auto [found, added] = namePointers.emplace(entry.name, namePointer); !added) {
            checker.Fail(namePointer, "duplicate category name " + QuotedText(entry.name) + " (first at " +
                                          found->second + ")");
        }
        const std::string filePointer = JsonPointerChild(pointer, "file");
        entry.file = checker.Text(checker.Member(item, pointer, "file", "file path"), filePointer);
        checker.RelativePath(entry.file, filePointer);
        entry.titles = checker.SixTexts(checker.Member(item, pointer, "title", "titles"),
                                        JsonPointerChild(pointer, "title"), "titles");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string ReadChoice(const FileChecker& checker, const Json& item, const std::string& pointer,
                       std::string_view key, size_t language) {
    const std::string choicePointer = JsonPointerChild(pointer, key);
    std::string text = checker.Text(checker.Member(item, pointer, key, "text"), choicePointer);
    // A longer side only fits by shrinking, and a shrunken card is hard to read across a table.
    if (const size_t length = CodePointCount(text); length > MaxChoiceCodePoints(language)) {
        checker.Fail(choicePointer, "text has " + std::to_string(length) + " characters, more than the " +
                                        std::to_string(MaxChoiceCodePoints(language)) + " a card shows in " +
                                        std::string(kLanguageCodes[language]));
    }
    return text;
}

QuestionEntry ReadQuestion(const FileChecker& checker, const Json& item, const std::string& pointer,
                           size_t language) {
    checker.Expect(item.is_object(), item, pointer, "an object");
    checker.RejectUnknownKeys(item, pointer, {"choice1", "choice2", "choice1votes", "choice2votes"});
    QuestionEntry question;
    question.choice1 = ReadChoice(checker, item, pointer, "choice1", language);
    question.choice2 = ReadChoice(checker, item, pointer, "choice2", language);
    question.choice1votes = checker.Count(checker.Member(item, pointer, "choice1votes", "count"),
                                          JsonPointerChild(pointer, "choice1votes"));
    question.choice2votes = checker.Count(checker.Member(item, pointer, "choice2votes", "count"),
                                          JsonPointerChild(pointer, "choice2votes"));
    return question;
}

// Reads the category's file into its (empty) question lists.
void ReadQuestions(const ContentFileReader& readFile, CategoryContent& category) {
    const FileChecker checker(readFile, category.file);
    const std::string bytes = checker.ReadBytes();
    if (std::optional<LanguageLists> lists = ReadPlainCategory(bytes)) {
        category.questions = std::move(*lists);
        return;
    }

    const Json root = checker.Parse(bytes);
    checker.Expect(root.is_object(), root, "", "an object");
    checker.RejectUnknownKeys(root, "", {"questions"});
    const std::string questionsPointer = "/questions";
    const Json& lists = checker.Member(root, "", "questions", "questions object");
    checker.Expect(lists.is_object(), lists, questionsPointer, "an object of language lists");
    for (const auto& [code, list] : lists.items()) {
        if (LanguageIndex(code) < 0) {
            checker.Fail(JsonPointerChild(questionsPointer, code),
                         "unknown language code " + QuotedText(code));
        }
    }

    for (size_t language = 0; language < kLanguageCount; ++language) {
        const std::string_view code = kLanguageCodes[language];
        const std::string listPointer = JsonPointerChild(questionsPointer, code);
        const Json& list = checker.Member(lists, questionsPointer, code, "language list");
        checker.Expect(list.is_array(), list, listPointer, "an array of questions");
        if (list.empty()) {
            checker.Fail(listPointer, "expected at least one question");
        }
        // Questions are matched across languages by position, so a list one short shifts every later
        // question of that language onto another dilemma's counts.
        if (language > 0 && list.size() != category.questions[0].size()) {
            checker.Fail(listPointer, "expected " + std::to_string(category.questions[0].size()) +
                                          " questions as in EN, found " + std::to_string(list.size()));
        }
        category.questions[language].reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            category.questions[language].push_back(
                ReadQuestion(checker, list[i], JsonPointerChild(listPointer, i), language));
        }
    }
}

// What categories.json says of a category, with no questions yet.
CategoryContent OutlineOf(CategoryEntry entry) {
    return {std::move(entry.name), std::move(entry.file), std::move(entry.titles), {}};
}

CategoryContent ReadCategory(const ContentFileReader& readFile, CategoryEntry entry) {
    CategoryContent category = OutlineOf(std::move(entry));
    ReadQuestions(readFile, category);
    return category;
}

std::map<std::string, std::array<std::string, kLanguageCount>, std::less<>>
ReadTranslations(const ContentFileReader& readFile) {
    const FileChecker checker(readFile, "translations.json");
    const Json root = checker.Read();
    checker.Expect(root.is_object(), root, "", "an object of translations");
    std::map<std::string, std::array<std::string, kLanguageCount>, std::less<>> translations;
    for (const auto& [key, texts] : root.items()) {
        const std::string pointer = JsonPointerChild("", key);
        if (key.empty()) {
            checker.Fail(pointer, "translation key is empty");
        }
        translations.emplace(key, checker.SixTexts(texts, pointer, "texts"));
    }
    return translations;
}

} // namespace

int LanguageIndex(std::string_view code) {
    for (size_t i = 0; i < kLanguageCount; ++i) {
        if (kLanguageCodes[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// One line on stderr: a key or file name holding a line break (or a terminal escape) would otherwise
// split it or repaint the terminal of whoever runs the check.
std::string FaultText(const ContentFault& fault) {
    return ControlBytesEscaped(fault.file + ": " + fault.pointer + ": " + fault.reason);
}

// Parsing is nearly all of a launch's content time and the files do not depend on one another, so a
// launch parses them on a few threads at once: each takes every kWorkers-th category file, and this
// thread reads the translations meanwhile. A few rather than one per file, because every file's
// parsed document is held while it is checked, and that memory counts towards the game's peak.
// Results are taken in file order, so the fault reported is the first one that reading one by one
// would find.
ContentResult LoadContentWith(const ContentFileReader& readFile, bool parallel) {
    constexpr std::size_t kWorkers = 3;
    ContentResult result;
    try {
        GameContent content;
        std::vector<CategoryEntry> entries = ReadCategoryList(readFile);
        if (parallel && entries.size() > 1) {
            const std::size_t count = entries.size();
            std::vector<std::optional<CategoryContent>> parsed(count);
            std::vector<std::optional<ContentFault>> faults(count);
            auto work = [&](std::size_t first) {
                for (std::size_t i = first; i < count; i += kWorkers) {
                    try {
                        parsed[i] = ReadCategory(readFile, std::move(entries[i]));
                    } catch (const ContentFault& fault) {
                        faults[i] = fault;
                        return; // later files cannot be the first fault of this worker's share
                    }
                }
            };
            std::vector<std::future<void>> workers;
            // Where no thread can be had, the share is read when it is waited for.
            for (std::size_t w = 0; w < std::min(kWorkers, count); ++w) {
                workers.push_back(StartBeside(work, w));
            }
            std::optional<ContentFault> translationsFault;
            try {
                content.translations = ReadTranslations(readFile);
            } catch (const ContentFault& fault) {
                translationsFault = fault;
            }
            for (auto& worker : workers) {
                worker.get();
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (faults[i]) {
                    throw *faults[i];
                }
                if (!parsed[i]) {
                    break; // only after an earlier fault, thrown above
                }
                content.categories.push_back(std::move(*parsed[i]));
            }
            if (translationsFault) {
                throw *translationsFault;
            }
        } else {
            for (CategoryEntry& entry : entries) {
                content.categories.push_back(ReadCategory(readFile, std::move(entry)));
            }
            content.translations = ReadTranslations(readFile);
        }
        result.content = std::move(content);
    } catch (const ContentFault& fault) {
        result.error = FaultText(fault);
    }
    return result;
}

ContentFileReader FolderReader(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::path folder = fs::weakly_canonical(contentDir, ignored);
    return [contentDir, folder = std::move(folder)](const std::string& file) {
        const fs::path path = fs::path(contentDir) / file;
        // The path rule only sees the text; a symbolic link inside the folder can still point
        // anywhere, so where the file really is must lie inside the folder too.
        std::error_code error;
        const fs::path real = fs::weakly_canonical(path, error);
        const fs::path relative = real.lexically_relative(folder);
        if (!error && (relative.empty() || *relative.begin() == "..")) {
            return ReadResult{ReadStatus::Failed, {}, "the file lies outside the content folder"};
        }
        return ReadWholeFile(path.string(), kMaxContentFileBytes);
    };
}

} // namespace

ContentResult LoadContent(const std::string& contentDir) {
    return LoadContentWith(FolderReader(contentDir), true);
}

ContentResult LoadContentOutline(const std::string& contentDir) {
    const ContentFileReader readFile = FolderReader(contentDir);
    ContentResult result;
    try {
        GameContent content;
        for (CategoryEntry& entry : ReadCategoryList(readFile)) {
            content.categories.push_back(OutlineOf(std::move(entry)));
        }
        content.translations = ReadTranslations(readFile);
        result.content = std::move(content);
    } catch (const ContentFault& fault) {
        result.error = FaultText(fault);
    }
    return result;
}

std::string LoadCategoryQuestions(const std::string& contentDir, CategoryContent& category) {
    try {
        ReadQuestions(FolderReader(contentDir), category);
    } catch (const ContentFault& fault) {
        return FaultText(fault);
    }
    return {};
}

ContentResult LoadContentFrom(const ContentFileReader& readFile) {
    return LoadContentWith(readFile, false);
}

} // namespace pellmoor
