// The window presents a frame only when its picture changed, and FrameSignature is how it knows:
// every change a player could see must change the digest, and a frame that only repeats the last
// one (a count-up label rewritten with its final value, say) must not.
#include "platform/sdl/render/FrameSignature.h"

#include "engine/core/Engine.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/CanvasMapping.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

// Builds a small scene with a card, a text field and a scrolling list, and hashes what it would
// look like in a 450 by 800 window, so tests can compare the digest before and after something
// happens. The constructor registers the scene, starts it and runs one step, which leaves the
// member pointers aimed at live objects. Tests then alter those objects, the mapping or the focus
// directly and ask for the digest again. Some step the engine in between to let game time pass,
// others compare at the same instant.
struct Screen {
    TempDir dir;
    // Needs dir to be constructed first, and is destroyed before it, so the folder outlives the
    // engine; keep this order.
    std::unique_ptr<Engine> engine = MakeEngine(dir.Path());
    sdl::CanvasMapping mapping{450, 800};
    SceneObject* card = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    InputField* field = nullptr;
    ScrollView* scroll = nullptr;
    SceneObject* row = nullptr;

    Screen() {
        // The builder captures this and fills the pointers below, so a Screen has to stay where it
        // was constructed.
        engine->RegisterScene(0, "Still", [this](Engine& e) {
            SceneObject* canvas = e.CreateObject("Canvas");
            canvas->AddComponent<Image>()->color = Color::Hex(0x141A33);
            card = e.CreateObject("Card", canvas);
            card->Layout() = RectTransform::Box({0.5f, 0.5f}, {600, 300}, {0, 0});
            image = card->AddComponent<Image>();
            image->color = Color::Hex(0xE5484D);
            image->cornerRadius = 24.0f;
            SceneObject* text = e.CreateObject("Share", card);
            label = text->AddComponent<Label>();
            label->text = "62%";
            SceneObject* entry = e.CreateObject("Field", canvas);
            entry->Layout() = RectTransform::Box({0.5f, 0.0f}, {520, 90}, {0, 80});
            entry->AddComponent<Image>();
            field = entry->AddComponent<InputField>();
            SceneObject* list = e.CreateObject("List", canvas);
            list->Layout() = RectTransform::Box({0.5f, 1.0f}, {600, 200}, {0, -150});
            scroll = list->AddComponent<ScrollView>();
            SceneObject* content = e.CreateObject("Content", list);
            // The content is 800 high in a list 200 high, which leaves 600 to scroll. Without that
            // overflow the scroll case would have nothing to move.
            content->Layout() = RectTransform::Box({0.5f, 1.0f}, {600, 800}, {0, 0});
            scroll->content = content;
            row = e.CreateObject("Row", content);
            row->Layout() = RectTransform::Box({0.5f, 1.0f}, {560, 80}, {0, -40});
            row->AddComponent<Label>()->text = "A comment";
        });
        engine->StartWithScene(0);
        engine->Step({});
    }
    std::uint64_t Signature() { return sdl::FrameSignature(*engine, mapping); }
};

TEST(FrameSignatureTest, FramesThatRepeatThePictureShareTheDigest) {
    Screen screen;
    const std::uint64_t first = screen.Signature();
    for (int i = 0; i < 5; ++i) {
        screen.engine->Step({});
        // A count-up keeps writing its label after it has arrived; the picture stays the same.
        screen.label->text = std::string("62") + "%";
        // Compared with the first digest rather than the previous one, so a slow drift would show
        // as well.
        EXPECT_EQ(screen.Signature(), first) << "frame " << i;
    }
    // A focused field's caret blinks, but between blinks the picture holds still.
    screen.engine->Ui().Focus(screen.field);
    const std::uint64_t focused = screen.Signature();
    EXPECT_NE(focused, first);
    // The constructor and the loop have run six steps, so this is the seventh, well short of the
    // 30 that make half a second.
    screen.engine->Step({});
    EXPECT_EQ(screen.Signature(), focused) << "the caret has not blinked yet";
}

TEST(FrameSignatureTest, EveryVisibleChangeChangesTheDigest) {
    const std::vector<std::pair<const char*, std::function<void(Screen&)>>> changes = {
        {"label text", [](Screen& s) { s.label->text = "63%"; }},
        {"label colour", [](Screen& s) { s.label->color = Color::Hex(0xFFD700); }},
        {"label size", [](Screen& s) { s.label->fontSize += 2.0f; }},
        {"label bold", [](Screen& s) { s.label->bold = true; }},
        {"image colour", [](Screen& s) { s.image->color = Color::Hex(0x3E63DD); }},
        {"image sprite", [](Screen& s) { s.image->sprite = "backdrop"; }},
        {"image corners", [](Screen& s) { s.image->cornerRadius = 12.0f; }},
        {"image material",
         [](Screen& s) {
             // Colour, sprite and corners stay as they were, so only the material can account for
             // a new digest.
             auto material = std::make_shared<Material>("UI/Default");
             material->SetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::NotEqual));
             s.image->material = material;
         }},
        {"image disabled", [](Screen& s) { s.image->SetEnabled(false); }},
        {"object hidden", [](Screen& s) { s.card->SetActive(false); }},
        {"animated alpha", [](Screen& s) { s.card->Animated().alpha = 0.5f; }},
        {"animated scale",
         [](Screen& s) {
             s.card->Animated().scale = {0.9f, 0.9f};
         }},
        {"animated offset",
         [](Screen& s) {
             s.card->Animated().offset = {0.0f, 4.0f};
         }},
        {"animated rotation", [](Screen& s) { s.card->Animated().rotation = 3.0f; }},
        {"layout", [](Screen& s) { s.card->Layout().offsetMin.x += 1.0f; }},
        {"typed text", [](Screen& s) { s.field->SetText("Hi"); }},
        {"composition", [](Screen& s) { s.field->SetComposition("ni"); }},
        {"placeholder", [](Screen& s) { s.field->placeholder = "Name"; }},
        {"focus", [](Screen& s) { s.engine->Ui().Focus(s.field); }},
        {"scroll", [](Screen& s) { s.scroll->verticalNormalizedPosition = 0.5f; }},
        {"new object",
         [](Screen& s) {
             // Made with no parent, so the digest has to take in objects outside the Canvas tree
             // too.
             s.engine->CreateObject("Overlay")->AddComponent<Image>()->color = Color{0, 0, 0, 160};
         }},
        {"window size", [](Screen& s) { s.mapping = sdl::CanvasMapping(650, 800); }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh screen for each case keeps one change from hiding or adding to another.
        Screen screen;
        const std::uint64_t before = screen.Signature();
        // No step follows the change, so game time stands still and the difference can't come from
        // a blink. The digest must read the current state directly.
        change(screen);
        EXPECT_NE(screen.Signature(), before) << what;
    }
}

TEST(FrameSignatureTest, AFocusedCaretBlinksOnGameTime) {
    Screen screen;
    screen.engine->Ui().Focus(screen.field);
    // Shown for the first half second of every second, hidden for the second half.
    std::vector<std::uint64_t> seen;
    for (int frame = 1; frame <= 120; ++frame) {
        screen.engine->Step({});
        seen.push_back(screen.Signature());
    }
    int changes = 0;
    // Starts at 1 because each frame is compared with the one before it. At 60 steps a second the
    // caret flips every 30 steps, so 120 steps cross four flips, and each gives one unequal pair.
    for (size_t i = 1; i < seen.size(); ++i) {
        changes += seen[i] != seen[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(changes, 4) << "two seconds of blinking: on, off, on, off";
}

} // namespace
} // namespace pellmoor::test
