// Test labels: threads
// The label texts: every key has six real texts, and every fixed label of both scenes is kept in
// the current language by a translator holding the six texts of its key.
#include "engine/ui/Widgets.h"
#include "game/localisation/TranslationManagerForAddedUIs.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/play/SceneFlowFixture.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace pellmoor {
namespace {

TEST(TranslationsTest, EveryKeyHasSixNonEmptyTexts) {
    std::ifstream file(std::string(PELLMOOR_SOURCE_DIR) + "/content/translations.json");
    const nlohmann::json root = nlohmann::json::parse(file);
    ASSERT_TRUE(root.is_object());
    ASSERT_FALSE(root.empty());
    for (const auto& [key, texts] : root.items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(texts.is_array());
        ASSERT_EQ(texts.size(), 6u);
        for (const auto& text : texts) {
            ASSERT_TRUE(text.is_string());
            EXPECT_FALSE(text.get<std::string>().empty());
            EXPECT_EQ(text.get<std::string>().find_first_not_of(" "), 0u) << "no leading blanks";
        }
    }
}

class SceneLabelsTest : public test::SceneFlowTest {};

TEST_F(SceneLabelsTest, EveryFixedLabelOfBothScenesCarriesItsSixTexts) {
    // Texts the game writes at run time: the dilemmas, the shares and the loading line.
    const std::set<std::string> written = {
        "Canvas/Choice1/Text", "Canvas/Choice2/Text", "Canvas/ChoiceVoteTexts/Choice1VotesTxt",
        "Canvas/ChoiceVoteTexts/Choice2VotesTxt", "Canvas/LoadingScreen/Card/LoadingTxt",
        // The contribution forms' messages and counters, and the comment row's texts.
        "Canvas/CommentsUI/SubmitCommentUI/Card/StatusTxt",
        "Canvas/CommentsUI/SubmitCommentUI/Card/CommentCounter",
        "Canvas/CommentsUI/SubmitCommentUI/Card/UserCounter", "Canvas/RequestPanel/Card/Statustxt",
        "Canvas/RequestPanel/Card/Choice1Counter", "Canvas/RequestPanel/Card/Choice2Counter",
        "CommentTemplates/Comment/UsernameTxt", "CommentTemplates/Comment/CommentTxt",
        "CommentTemplates/Comment/DateTxt"};
    for (int scene : {kMainMenuSceneIndex, kGameplaySceneIndex}) {
        SCOPED_TRACE(scene);
        Launch("en", scene);
        size_t translated = 0;
        for (const auto& root : engine->Roots()) {
            std::vector<Label*> labels;
            root->GetComponentsInChildren<Label>(labels, true);
            for (Label* label : labels) {
                const std::string path = label->Object().Path();
                if (written.count(path) != 0) {
                    continue;
                }
                const auto* translator = label->Object().GetComponent<TranslationManagerForAddedUIs>();
                ASSERT_NE(translator, nullptr) << path << " is never translated";
                EXPECT_EQ(translator->myText.Get(), label) << path;
                for (const std::string& text : translator->translations) {
                    EXPECT_FALSE(text.empty()) << path;
                }
                ++translated;
            }
        }
        EXPECT_GT(translated, 5u);
    }
}

// With no translations every label keeps the English it was built with, and that English is the
// content's own: a fallback drifting from translations.json would greet players whose content lacks
// a key with other words than everyone else.
TEST_F(SceneLabelsTest, TheBuiltInEnglishIsTheEnglishTranslation) {
    const auto labelTexts = [&](int scene) {
        Launch("en", scene);
        std::map<std::string, std::string> byPath;
        for (const auto& root : engine->Roots()) {
            std::vector<Label*> labels;
            root->GetComponentsInChildren<Label>(labels, true);
            for (Label* label : labels) {
                byPath[label->Object().Path()] = label->text;
            }
        }
        return byPath;
    };
    const auto translations = content.translations;
    for (int scene : {kMainMenuSceneIndex, kGameplaySceneIndex}) {
        SCOPED_TRACE(scene);
        content.translations = translations;
        const auto translated = labelTexts(scene);
        content.translations.clear();
        EXPECT_EQ(labelTexts(scene), translated);
    }
    content.translations = translations;
}

} // namespace
} // namespace pellmoor
