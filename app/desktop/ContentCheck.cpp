/*
 * Puts a content folder through the loader, then measures each question's two choices in each
 * language against the text box of a choice card. CheckContent returns at the loader's error, so
 * measuring only sees content that loaded, and the first choice that overflows ends the search.
 * When no font is available the measuring is skipped with a note on stderr, and the folder still
 * passes with 0.
 */
#include "app/desktop/ContentCheck.h"

#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "game/scenes/GameplayScene.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextCache.h"

#include <cmath>
#include <cstdio>

namespace pellmoor {

std::string FirstChoiceOffItsCard(const GameContent& content, sdl::FontLibrary& fonts) {
    const ChoiceTextBox box = ChoiceCardTextBox();
    // The fit test takes whole numbers, so each measure is rounded to the nearest: 300.4 becomes
    // 300 and 300.5 becomes 301.
    const int width = static_cast<int>(std::lround(box.width));
    const int height = static_cast<int>(std::lround(box.height));
    const int smallest = static_cast<int>(std::lround(box.minFontSize));
    for (const CategoryContent& category : content.categories) {
        for (size_t language = 0; language < kLanguageCount; ++language) {
            // The language code and then the zero-based index extend this pointer, so with the
            // code de the fourth question's second choice is reported under
            // /questions/de/3/choice2.
            const std::string listPointer = JsonPointerChild("/questions", kLanguageCodes[language]);
            const std::vector<QuestionEntry>& list = category.questions[language];
            for (size_t i = 0; i < list.size(); ++i) {
                for (const auto& [key, text] :
                     {std::pair{"choice1", &list[i].choice1}, std::pair{"choice2", &list[i].choice2}}) {
                    if (!sdl::TextFitsBox(fonts, *text, box.bold, smallest, width, height)) {
                        return category.file + ": " +
                               JsonPointerChild(JsonPointerChild(listPointer, i), key) +
                               ": text does not fit its card even at the smallest font size";
                    }
                }
            }
        }
    }
    return {};
}

int CheckContent(const std::string& dir) {
    const ContentResult result = LoadContent(dir);
    if (!result.error.empty()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 2;
    }
    Log log;
    sdl::FontLibrary fonts(log);
    if (!fonts.Available()) {
        std::fprintf(stderr, "pellmoor: no font to measure with, so card fit was not checked\n");
    } else if (const std::string off = FirstChoiceOffItsCard(*result.content, fonts); !off.empty()) {
        std::fprintf(stderr, "%s\n", off.c_str());
        return 2;
    }
    std::printf("Content is valid: %zu categories\n", result.content->categories.size());
    return 0;
}

} // namespace pellmoor
