// Fuzzes the content loader and validator with whole content sets held in memory.
// Input: the bytes of categories.json, then any number of further files, each after a line
// "=== <path>" naming it ("=== translations.json", "=== categories/a.json"); a file the set does not
// hold reads as missing. Properties: the loader never crashes or hangs; a failure is exactly one
// "<file>: <pointer>: <reason>" line naming a file it read; a success holds only what the game can
// show: six titles and six non-empty question lists per category, non-empty valid UTF-8 texts and
// counts no larger than the cap.
#include "engine/io/Utf8.h"
#include "fuzz/FuzzCheck.h"
#include "game/content/Content.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace pellmoor;

std::map<std::string, std::string, std::less<>> SplitFiles(std::string_view input) {
    static constexpr std::string_view kMarker = "=== ";
    std::map<std::string, std::string, std::less<>> files;
    std::string name = "categories.json";
    size_t start = 0;
    for (;;) {
        size_t header = input.find(kMarker, start);
        while (header != std::string_view::npos && header != 0 && input[header - 1] != '\n') {
            header = input.find(kMarker, header + 1);
        }
        const std::string_view body =
            input.substr(start, header == std::string_view::npos ? std::string_view::npos : header - start);
        files.emplace(name, std::string(body));
        if (header == std::string_view::npos) {
            return files;
        }
        const size_t nameStart = header + kMarker.size();
        const size_t lineEnd = input.find('\n', nameStart);
        name = std::string(input.substr(nameStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                     : lineEnd - nameStart));
        if (lineEnd == std::string_view::npos) {
            files.emplace(name, std::string());
            return files;
        }
        start = lineEnd + 1;
    }
}

// File names appear in the fault with control bytes escaped, as \n, \t or \u00XX.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else if (c == '\n' || c == '\t') {
            out += c == '\n' ? "\\n" : "\\t";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        }
    }
    return out;
}

void CheckText(const std::string& text, const std::string& where) {
    FUZZ_CHECK(!text.empty(), where);
    FUZZ_CHECK(IsValidUtf8(text), where);
    FUZZ_CHECK(text.find_first_not_of(" \t\r\n") != std::string::npos, where);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    std::set<std::string, std::less<>> asked;
    const ContentResult result = LoadContentFrom([&](const std::string& file) {
        asked.insert(file);
        ReadResult read;
        const auto found = files.find(file);
        if (found == files.end()) {
            read.status = ReadStatus::Missing;
            read.error = "cannot open file";
        } else {
            read.status = ReadStatus::Ok;
            read.bytes = found->second;
        }
        return read;
    });

    if (!result.content) {
        const std::string& error = result.error;
        FUZZ_CHECK(!error.empty(), "a failure without a reason");
        bool namesAFileItRead = false;
        for (const std::string& file : asked) {
            namesAFileItRead = namesAFileItRead || error.rfind(Escaped(file) + ": ", 0) == 0;
        }
        FUZZ_CHECK(namesAFileItRead, error);
        for (const char c : error) {
            // One line on stderr, with no byte that could move or repaint the terminal.
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, error);
        }
        return 0;
    }
    FUZZ_CHECK(result.error.empty(), result.error);
    const GameContent& content = *result.content;
    FUZZ_CHECK(!content.categories.empty(), "no categories");
    std::set<std::string, std::less<>> names;
    for (const CategoryContent& category : content.categories) {
        CheckText(category.name, "category name");
        FUZZ_CHECK(names.insert(category.name).second, category.name);
        for (size_t language = 0; language < kLanguageCount; ++language) {
            CheckText(category.titles[language], category.name + " title");
            FUZZ_CHECK(!category.questions[language].empty(), category.name);
            for (const QuestionEntry& question : category.questions[language]) {
                CheckText(question.choice1, category.name + " choice1");
                CheckText(question.choice2, category.name + " choice2");
                FUZZ_CHECK(question.choice1votes <= kMaxStoredVotes, category.name);
                FUZZ_CHECK(question.choice2votes <= kMaxStoredVotes, category.name);
            }
        }
    }
    for (const auto& [key, texts] : content.translations) {
        FUZZ_CHECK(!key.empty() && IsValidUtf8(key), key);
        for (const std::string& text : texts) {
            CheckText(text, key);
        }
    }
    return 0;
}
