// Test labels: threads
// The content the game ships with, held to more than the loader's rules: the loader keeps a broken file
// from starting the game, these checks keep a weak one (a missed translation, a repeated dilemma, a text
// that overflows its button) from reaching players.
#include "engine/io/Utf8.h"
#include "game/content/Content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellmoor {
namespace {

constexpr size_t kMinCategories = 16;
constexpr size_t kMinQuestions = 150;
// What fits a category button at the design size in every language (a card's sides have their
// limit in the loader).
constexpr size_t kMaxTitleCodePoints = 18;
// A believable audience: neither a handful of voters nor a whole country, and sides never all but tied
// to one.
constexpr int kMinStoredTotal = 100;
constexpr int kMaxStoredTotal = 2000000;
constexpr double kMinStoredShare = 0.03;

// Texts that rightly read the same in all six languages: names and words every language borrowed.
const std::set<std::string, std::less<>> kSameInEveryLanguage{};

std::string Where(const CategoryContent& category, size_t language, size_t index) {
    return category.name + " " + std::string(kLanguageCodes[language]) + " #" + std::to_string(index);
}

// Case folding for ASCII and the Latin-1 capitals (À to Þ), which covers the letters of the six
// languages; it is enough to see that "Eat Cake" and "eat cake" are one question.
std::string Folded(std::string_view text) {
    std::string folded(text);
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3 && i + 1 < folded.size()) {
            const auto next = static_cast<unsigned char>(folded[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) { // 0x97 is ×, which has no small form
                folded[i + 1] = static_cast<char>(next + 0x20);
            }
        }
    }
    return folded;
}

bool HasOuterBlank(std::string_view text) {
    // ASCII white space, the no-break space, the narrow no-break space and the ideographic space.
    static constexpr std::array<std::string_view, 9> kBlanks{
        " ", "\t", "\n", "\r", "\v", "\f", "\xC2\xA0", "\xE2\x80\xAF", "\xE3\x80\x80"};
    return std::any_of(kBlanks.begin(), kBlanks.end(), [text](std::string_view blank) {
        return text.starts_with(blank) || text.ends_with(blank);
    });
}

// One shown text with where it comes from and how many code points its box takes (0: no limit here).
struct ShownText {
    std::string where;
    std::string_view text;
    size_t maxCodePoints = 0;
    size_t language = kLanguageCount; // kLanguageCount: a key, in no language
};

// Whether `word` stands in `text` on its own, not inside a longer word; bytes past ASCII count as letters.
bool HasWord(std::string_view text, std::string_view word) {
    const auto letter = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalnum(byte) != 0 || c == '-';
    };
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) {
            return true;
        }
    }
    return false;
}

class ShippedContentTest : public testing::Test {
protected:
    void SetUp() override {
        static const ContentResult loaded = LoadContent(std::string(PELLMOOR_SOURCE_DIR) + "/content");
        ASSERT_TRUE(loaded.content.has_value()) << loaded.error;
        content = &*loaded.content;
    }

    std::vector<ShownText> AllTexts() const {
        std::vector<ShownText> texts;
        for (const CategoryContent& category : content->categories) {
            for (size_t language = 0; language < kLanguageCount; ++language) {
                texts.push_back({category.name + " " + std::string(kLanguageCodes[language]) + " title",
                                 category.titles[language], kMaxTitleCodePoints, language});
                const std::vector<QuestionEntry>& list = category.questions[language];
                for (size_t index = 0; index < list.size(); ++index) {
                    const std::string where = Where(category, language, index);
                    texts.push_back(
                        {where + " choice1", list[index].choice1, MaxChoiceCodePoints(language), language});
                    texts.push_back(
                        {where + " choice2", list[index].choice2, MaxChoiceCodePoints(language), language});
                }
            }
        }
        for (const auto& [key, six] : content->translations) {
            texts.push_back({"translation key", key, 0});
            for (size_t language = 0; language < kLanguageCount; ++language) {
                texts.push_back({"translation \"" + key + "\" " + std::string(kLanguageCodes[language]),
                                 six[language], 0, language});
            }
        }
        return texts;
    }

    const GameContent* content = nullptr;
};

TEST_F(ShippedContentTest, HasEnoughCategoriesWithStandardFirst) {
    ASSERT_GE(content->categories.size(), kMinCategories);
    EXPECT_EQ(content->categories.front().name, "STANDARD");
    for (const CategoryContent& category : content->categories) {
        const auto shortest =
            std::min_element(category.questions.begin(), category.questions.end(),
                             [](const auto& one, const auto& other) { return one.size() < other.size(); });
        EXPECT_GE(shortest->size(), kMinQuestions)
            << category.name << " "
            << kLanguageCodes[static_cast<size_t>(shortest - category.questions.begin())];
    }
}

// Entry k is one dilemma in six languages, so every language has as many entries and the same counts.
TEST_F(ShippedContentTest, LanguagesMatchEntryForEntry) {
    for (const CategoryContent& category : content->categories) {
        const std::vector<QuestionEntry>& english = category.questions[0];
        for (size_t language = 1; language < kLanguageCount; ++language) {
            const std::vector<QuestionEntry>& list = category.questions[language];
            EXPECT_EQ(list.size(), english.size()) << category.name << " " << kLanguageCodes[language]
                                                   << " has a different number of entries from EN";
            const size_t shared = std::min(list.size(), english.size());
            for (size_t index = 0; index < shared; ++index) {
                const QuestionEntry& entry = list[index];
                if (entry.choice1votes != english[index].choice1votes ||
                    entry.choice2votes != english[index].choice2votes) {
                    ADD_FAILURE() << Where(category, language, index) << " counts " << entry.choice1votes
                                  << "/" << entry.choice2votes << " differ from EN's "
                                  << english[index].choice1votes << "/" << english[index].choice2votes;
                    break;
                }
            }
        }
    }
}

// Every shipped question stores both counts: one stored side against a freshly drawn one would show a
// lopsided split that no audience gave, and a question with none would show a new split on every visit.
// Totals vary as real audiences do, so a deck whose totals all sit in one narrow band is a made-up one.
TEST_F(ShippedContentTest, EveryQuestionStoresABelievableAudience) {
    for (const CategoryContent& category : content->categories) {
        const std::vector<QuestionEntry>& english = category.questions[0];
        int smallest = kMaxStoredTotal;
        int largest = 0;
        for (size_t index = 0; index < english.size(); ++index) {
            const QuestionEntry& entry = english[index];
            const int total = entry.choice1votes + entry.choice2votes;
            if (entry.choice1votes <= 0 || entry.choice2votes <= 0 || total < kMinStoredTotal ||
                total > kMaxStoredTotal ||
                std::min(entry.choice1votes, entry.choice2votes) < kMinStoredShare * total) {
                ADD_FAILURE() << Where(category, 0, index) << " stores " << entry.choice1votes << "/"
                              << entry.choice2votes;
                break;
            }
            smallest = std::min(smallest, total);
            largest = std::max(largest, total);
        }
        EXPECT_GE(largest, 10 * smallest)
            << category.name << ": every total lies between " << smallest << " and " << largest;
    }
}

// A dilemma asked twice, in one pack or in two, is a wasted card; so is a side that reads like a copy of
// the other.
TEST_F(ShippedContentTest, NoQuestionRepeatsInAnyCategory) {
    for (size_t language = 0; language < kLanguageCount; ++language) {
        // Either order is the same dilemma, so the key puts the two folded texts in order.
        std::map<std::pair<std::string, std::string>, std::string> firstSeen;
        for (const CategoryContent& category : content->categories) {
            const std::vector<QuestionEntry>& list = category.questions[language];
            for (size_t index = 0; index < list.size(); ++index) {
                const std::string one = Folded(list[index].choice1);
                const std::string two = Folded(list[index].choice2);
                const std::string where = Where(category, language, index);
                if (one == two) {
                    ADD_FAILURE() << where << " offers the same text twice: \"" << list[index].choice1
                                  << "\"";
                    continue;
                }
                const auto [at, added] = firstSeen.try_emplace(std::minmax(one, two), where);
                if (!added) {
                    ADD_FAILURE() << where << " repeats " << at->second << ": \"" << list[index].choice1
                                  << "\" / \"" << list[index].choice2 << "\"";
                }
            }
        }
    }
}

// A text that reads the same in all six languages was most likely never translated.
TEST_F(ShippedContentTest, NoTextIsTheSameInEveryLanguage) {
    const auto untranslated = [](const std::array<std::string_view, kLanguageCount>& six) {
        return std::all_of(six.begin(), six.end(),
                           [&six](std::string_view text) { return text == six[0]; }) &&
               !kSameInEveryLanguage.contains(six[0]);
    };
    for (const CategoryContent& category : content->categories) {
        std::array<std::string_view, kLanguageCount> titles;
        std::copy(category.titles.begin(), category.titles.end(), titles.begin());
        EXPECT_FALSE(untranslated(titles))
            << category.name << " title reads \"" << titles[0] << "\" everywhere";

        size_t shared = category.questions[0].size();
        for (const std::vector<QuestionEntry>& list : category.questions) {
            shared = std::min(shared, list.size());
        }
        for (size_t index = 0; index < shared; ++index) {
            for (const auto choice : {&QuestionEntry::choice1, &QuestionEntry::choice2}) {
                std::array<std::string_view, kLanguageCount> six;
                for (size_t language = 0; language < kLanguageCount; ++language) {
                    six[language] = category.questions[language][index].*choice;
                }
                EXPECT_FALSE(untranslated(six))
                    << category.name << " #" << index << " reads \"" << six[0] << "\" in every language";
            }
        }
    }
}

TEST_F(ShippedContentTest, TextsAreTrimmedAndFitTheirBoxes) {
    struct Rule {
        const char* fault;
        std::function<bool(const ShownText&)> broken;
    };
    const std::vector<Rule> rules{
        {"is empty", [](const ShownText& shown) { return shown.text.empty(); }},
        {"has a leading or trailing blank", [](const ShownText& shown) { return HasOuterBlank(shown.text); }},
        {"is longer than its box takes",
         [](const ShownText& shown) {
             return shown.maxCodePoints != 0 && CodePointCount(shown.text) > shown.maxCodePoints;
         }},
    };
    const std::vector<ShownText> texts = AllTexts();
    for (const Rule& rule : rules) {
        const auto first = std::find_if(texts.begin(), texts.end(), rule.broken);
        if (first != texts.end()) {
            ADD_FAILURE() << first->where << " " << rule.fault << ": \"" << first->text << "\" ("
                          << CodePointCount(first->text) << " code points, at most " << first->maxCodePoints
                          << ")";
        }
    }
}

// Each language is written the way its players write it: Portuguese is Brazilian, French puts a
// no-break space before its high punctuation, and German never slips into the formal "Sie".
TEST_F(ShippedContentTest, EachLanguageKeepsItsOwnConventions) {
    // Words only European Portuguese uses; "gelado" is left out, being Brazilian for icy too.
    static constexpr std::array<std::string_view, 10> kEuropeanPortuguese{
        "autocarro",      "comboio", "frigorífico", "equipa",    "telemóvel",
        "pequeno-almoço", "ecrã",    "desporto",    "desportos", "casa de banho"};
    struct Rule {
        std::string_view language;
        const char* fault;
        std::function<bool(std::string_view)> broken;
    };
    const std::vector<Rule> rules{
        {"PT", "uses a European Portuguese word",
         [](std::string_view text) {
             const std::string folded = Folded(text);
             return std::any_of(kEuropeanPortuguese.begin(), kEuropeanPortuguese.end(),
                                [&](std::string_view word) { return HasWord(folded, word); });
         }},
        {"FR", "has ? ! : or ; without a no-break space before it",
         [](std::string_view text) {
             for (size_t at = text.find_first_of("?!:;"); at != std::string_view::npos;
                  at = text.find_first_of("?!:;", at + 1)) {
                 const std::string_view before = text.substr(0, at);
                 if (!before.ends_with("\xC2\xA0") && !before.ends_with("\xE2\x80\xAF")) {
                     return true;
                 }
             }
             return false;
         }},
        // Only past a side's first word does a capital tell the formal "Sie" from "sie" (them), as in
        // "Sie behalten" (keep it).
        {"DE", "addresses the player formally",
         [](std::string_view text) {
             const std::string_view rest = text.substr(std::min(text.find(' '), text.size()));
             return HasWord(rest, "Sie") || HasWord(rest, "Ihnen");
         }},
    };
    const std::vector<ShownText> texts = AllTexts();
    for (const Rule& rule : rules) {
        const size_t language = static_cast<size_t>(LanguageIndex(rule.language));
        const auto first = std::find_if(texts.begin(), texts.end(), [&](const ShownText& shown) {
            return shown.language == language && rule.broken(shown.text);
        });
        if (first != texts.end()) {
            ADD_FAILURE() << first->where << " " << rule.fault << ": \"" << first->text << "\"";
        }
    }
}

} // namespace
} // namespace pellmoor
