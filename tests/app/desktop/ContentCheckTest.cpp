// The card-fit refusal of the content check, measured with the game's own faces: the longest text a
// card takes passes, a longer one is named by file and pointer.
#include "app/desktop/ContentCheck.h"

#include "engine/io/Log.h"
#include "platform/sdl/text/FontLibrary.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// Every language gets three short questions, and only one choice2 is replaced, so a refusal can
// come from that text alone. `index` must be below 3 and `language` below kLanguageCount.
GameContent OneCategory(const std::string& text, size_t language, size_t index) {
    CategoryContent category;
    category.name = "FOOD";
    category.file = "categories/food.json";
    for (size_t l = 0; l < kLanguageCount; ++l) {
        category.questions[l].assign(3, QuestionEntry{"Pizza", "Pasta", 10, 20});
    }
    category.questions[language][index].choice2 = text;
    GameContent content;
    content.categories.push_back(std::move(category));
    return content;
}

// Spaces go between the words only: nine times "Mangiare" is 72 letters and 8 spaces, the eighty
// code points of the first case.
std::string Repeated(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += (i > 0 ? " " : "") + word;
    }
    return text;
}

TEST(ContentCheckTest, NamesTheFirstChoiceThatOverflowsItsCard) {
    Log log;
    log.SetEcho(false);
    sdl::FontLibrary fonts(log);
    // Fit depends on real glyph widths, so without a font the test is skipped, not failed.
    if (!fonts.Available()) {
        GTEST_SKIP() << "no font installed to measure with";
    }
    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    // The pointer must agree with the call below: language 5 appears as IT, and question 2 counts
    // from zero.
    const std::string off = "categories/food.json: /questions/IT/2/choice2: text does not fit its card even "
                            "at the smallest font size";
    // An empty expectation means the text fits. The last case has no spaces, so it covers text
    // that offers no word break.
    const std::vector<Case> cases{
        {"eighty code points of ordinary words", Repeated("Mangiare", 9), ""},
        {"far more lines than the card holds", Repeated("Mangiare", 40), off},
        {"wide letters past what the card holds", std::string(200, 'W'), off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FirstChoiceOffItsCard(OneCategory(c.text, 5, 2), fonts), c.expected);
    }
}

} // namespace
} // namespace pellmoor
