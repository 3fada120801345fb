// Test labels: threads
// A panel's title stands at one size in every language: each of its six texts fits the title's band
// at the title's own font size, measured with the game's faces, so none shrinks alone.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/TranslationManagerForAddedUIs.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextCache.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pellmoor {
namespace {

using test::SceneFlowTest;

struct Title {
    std::string path;
    const Label* label;
    const TranslationManagerForAddedUIs* texts;
    RectF rect;
};

// Every translated label called Title in the tree, shown or not, at its resting size.
void Collect(const SceneObject& object, const RectF& parent, const std::string& path,
             std::vector<Title>& out) {
    const RectF rect = object.Layout().Resolve(parent);
    const std::string here = path + "/" + object.Name();
    const auto* label = object.GetComponent<Label>();
    const auto* texts = object.GetComponent<TranslationManagerForAddedUIs>();
    if (label != nullptr && texts != nullptr && object.Name() == "Title") {
        out.push_back({here, label, texts, rect});
    }
    for (const auto& child : object.Children()) {
        Collect(*child, rect, here, out);
    }
}

class PanelTitleSizeTest : public SceneFlowTest {};

TEST_F(PanelTitleSizeTest, EveryPanelTitleFitsAtItsOwnSizeInAllSixLanguages) {
    struct QuietLog : Log {
        QuietLog() { SetEcho(false); }
    } log;
    sdl::FontLibrary fonts(log);
    if (!fonts.Available()) {
        GTEST_SKIP() << "no font installed to measure with";
    }
    struct Case {
        int scene;
        std::vector<const char*> expected; // titles that must be among those looked at
    };
    const Case cases[] = {
        {0, {"LanguageUI/Card/Title", "QuitGameUI/Card/Title"}},
        {1,
         {"Categories/Title", "PauseUI/Card/Title", "CommentsUI/Card/Title", "SubmitCommentUI/Card/Title",
          "RequestPanel/Card/Title"}},
    };
    for (const Case& c : cases) {
        Launch("en", c.scene);
        std::vector<Title> titles;
        for (const auto& root : engine->Roots()) {
            Collect(*root, {0, 0, kCanvasWidth, kCanvasHeight}, "", titles);
        }
        for (const char* name : c.expected) {
            EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [&](const Title& t) {
                return t.path.ends_with(std::string("/") + name);
            })) << name;
        }
        for (const Title& t : titles) {
            const int size = static_cast<int>(std::lround(t.label->fontSize));
            const int w = static_cast<int>(std::lround(t.rect.w));
            const int h = static_cast<int>(std::lround(t.rect.h));
            for (const std::string& text : t.texts->translations) {
                EXPECT_TRUE(sdl::TextFitsBox(fonts, text, t.label->bold, size, w, h))
                    << t.path << ": \"" << text << "\" would shrink below " << size;
            }
        }
    }
}

} // namespace
} // namespace pellmoor
