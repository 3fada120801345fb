// The game's content folder: which categories exist, their dilemmas in every language, and the
// interface translations. It is checked whole before the game starts (a page, before its first
// question), so a bad edit shows up as one exact line at launch instead of a blank button three
// screens later.
#pragma once

#include "engine/io/AtomicFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

inline constexpr std::array<std::string_view, 6> kLanguageCodes{"EN", "ES", "PT", "DE", "FR", "IT"};
inline constexpr size_t kLanguageCount = kLanguageCodes.size();

// Stored counts leave room for the remote tallies to be added without overflowing 32 bits.
inline constexpr int32_t kMaxStoredVotes = 21474835;

// The longest side a card shows at its full size, in code points: English runs shortest, so it is
// held tighter than the other five.
inline constexpr size_t kMaxChoiceCodePoints = 70;
inline constexpr size_t kMaxEnglishChoiceCodePoints = 60;
constexpr size_t MaxChoiceCodePoints(size_t language) {
    return language == 0 ? kMaxEnglishChoiceCodePoints : kMaxChoiceCodePoints;
}

struct QuestionEntry {
    std::string choice1, choice2;
    // A count of zero or less means "none stored yet".
    int32_t choice1votes = 0, choice2votes = 0;
};

struct CategoryContent {
    std::string name;
    std::string file; // as categories.json names it, for messages about this category's texts
    std::array<std::string, kLanguageCount> titles;
    // Indexed in kLanguageCodes order.
    std::array<std::vector<QuestionEntry>, kLanguageCount> questions;
};

struct GameContent {
    std::vector<CategoryContent> categories; // in button order
    std::map<std::string, std::array<std::string, kLanguageCount>, std::less<>> translations;
};

struct ContentResult {
    std::optional<GameContent> content;
    // Empty when content is set; otherwise the first fault as "<file>: <JSON pointer>: <reason>", with an
    // empty pointer when the fault concerns the whole file.
    std::string error;
};

// Each file of the content is at most this large: the shipped category files are under 80 KB, and a
// larger file is refused before it is read.
inline constexpr size_t kMaxContentFileBytes = 8 * 1024 * 1024;

// Reads categories.json, then every category file in button order, then translations.json, and stops
// at the first fault. Only regular files are read, each where it really lies inside contentDir
// (symbolic links are followed, but not out of the folder).
ContentResult LoadContent(const std::string& contentDir);

// The same reading in two steps, for a launch that shows its first frame before any question is
// wanted: the outline is categories.json and translations.json (every category with its name, file
// and titles, and no questions yet); LoadCategoryQuestions then reads one category's file into its
// lists, returning the fault or nothing. Together they check what LoadContent checks, and word a
// fault the same; a faulty category file is only found when its turn comes.
ContentResult LoadContentOutline(const std::string& contentDir);
std::string LoadCategoryQuestions(const std::string& contentDir, CategoryContent& category);

// Hands over one file of the content by its path inside the content folder ("categories.json", a
// category's "file"); a missing file is ReadStatus::Missing.
using ContentFileReader = std::function<ReadResult(const std::string& file)>;
// The same reading and checks over files that come from the reader instead of a folder, so the
// fuzz tests can feed whole content sets from memory. LoadContent goes through it too.
ContentResult LoadContentFrom(const ContentFileReader& readFile);

// Position in kLanguageCodes, or -1 when code is not one of the six (codes are upper case).
int LanguageIndex(std::string_view code);

} // namespace pellmoor
