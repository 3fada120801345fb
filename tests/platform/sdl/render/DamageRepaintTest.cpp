// Test labels: display threads
// On the software renderer the window repaints only the rectangles that changed. Two windows play
// the same scripted frames, one repainting what changed and one painting every frame whole, and
// every frame they show must be the same pixel for pixel: a count-up, a card moving in while it
// grows, a square moving away from where it was (its old place must be painted over), a panel
// opening over the screen, a picture sliding inside a rounded mask, a label changing, a focused
// field's caret blinking, a turned object, the window resized, and pixels lost behind an expose.
// Skipped without a DISPLAY.
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/GameWindow.h"
#include "tests/platform/sdl/SdlTestSupport.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pellmoor::test {
namespace {

// Takes a corner and a size, and turns them into a size and a centre for the layout: {40, 140,
// 300, 420} becomes 300 by 420 centred on (190, 350).
SceneObject* Box(Engine& e, SceneObject* parent, const char* name, RectF at, Color color, float radius = 0) {
    SceneObject* object = e.CreateObject(name, parent);
    object->Layout() = RectTransform::Box({0, 0}, {at.w, at.h}, {at.x + at.w / 2, at.y + at.h / 2});
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return object;
}

Label* Text(Engine& e, SceneObject* parent, const char* name, const char* text, float size) {
    SceneObject* object = e.CreateObject(name, parent);
    auto* label = object->AddComponent<Label>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    return label;
}

// The steps below look objects up by these names, and Pair::Find takes the first match and throws
// if there is none, so the names they use have to stay present and unique. Entering and Panel
// start inactive and are switched on by their own steps.
void BuildFixture(Engine& e) {
    SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Image>()->sprite = "backdrop";
    SceneObject* red = Box(e, canvas, "Red", {40, 140, 300, 420}, kRed, 32);
    Text(e, red, "RedShare", "0%", 96);
    SceneObject* blue = Box(e, canvas, "Blue", {380, 140, 300, 420}, kBlue, 32);
    Text(e, blue, "BlueShare", "0%", 96);
    // Held shrunk, as a pop-in leaves a badge between frames: stretched corners and text, which the
    // square below passes over.
    SceneObject* badge = Box(e, canvas, "Badge", {170, 590, 230, 90}, Color::Hex(0x8E4EC6), 30);
    // The two axes shrink by different amounts, so corners and text are stretched and not just
    // made smaller.
    badge->Animated().scale = {0.93f, 0.87f};
    Text(e, badge, "BadgeText", "Badge", 40);
    Box(e, canvas, "Mover", {60, 620, 80, 80}, Color::Hex(0xF5D90A));
    SceneObject* window = Box(e, canvas, "Window", {420, 620, 240, 240}, {255, 255, 255, 255}, 60);
    window->AddComponent<Mask>()->showMaskGraphic = false;
    SceneObject* picture = e.CreateObject("Picture", window);
    picture->Layout() = RectTransform::Fill(-40);
    picture->AddComponent<Image>()->sprite = "category_food";
    SceneObject* title = Box(e, canvas, "Title", {40, 900, 640, 120}, Color::Hex(0x2A3366), 20);
    Text(e, title, "TitleText", "Would you rather", 48);
    SceneObject* field = Box(e, canvas, "FieldBox", {40, 1060, 640, 100}, Color{255, 255, 255, 40}, 12);
    auto* input = field->AddComponent<InputField>();
    input->SetText("Name");
    SceneObject* entering = Box(e, canvas, "Entering", {100, 300, 520, 300}, Color::Hex(0x30A46C), 28);
    Text(e, entering, "EnteringText", "Next question", 52);
    entering->SetActive(false);
    SceneObject* panel = e.CreateObject("Panel", canvas);
    panel->Layout() = RectTransform::Fill();
    panel->AddComponent<Image>()->color = Color{0, 0, 0, 150};
    Box(e, panel, "PanelBox", {110, 400, 500, 400}, Color::Hex(0x141A33), 40);
    panel->SetActive(false);
}

// One engine with its window. Both pairs are built alike apart from damageRepaint, so a pixel that
// differs between them points at the partial repaint. The window is declared last and so is
// destroyed before the engine it refers to.
struct Pair {
    TempDir dir;
    std::unique_ptr<Engine> engine = MakeEngine(dir.Path());
    std::unique_ptr<sdl::GameWindow> window;

    explicit Pair(bool damage) {
        engine->RegisterScene(0, "Fixture", BuildFixture);
        sdl::WindowOptions options;
        options.contentDir = kContentDir;
        options.pacing = sdl::FramePacing::Fixed;
        options.damageRepaint = damage;
        window = std::make_unique<sdl::GameWindow>(*engine, options);
        const auto error = window->Open();
        // The error is dereferenced only when the check fails, since gtest evaluates the streamed
        // message only then.
        EXPECT_FALSE(error.has_value()) << *error;
        engine->StartWithScene(0);
    }
    SceneObject& Find(const char* name) { return *engine->FindAllNamed(name).at(0); }
};

// The window with the highest id, then the one before it: the two this test opened last.
std::vector<SDL_Window*> NewestWindows() {
    std::vector<SDL_Window*> found;
    // SDL hands out window ids in rising order, so scanning down meets the newest first. Ids above
    // 4096 would be missed, and 0 is never a window. Stopping at two keeps windows from earlier
    // tests out of the result.
    for (Uint32 id = 4096; id > 0 && found.size() < 2; --id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            found.push_back(w);
        }
    }
    return found;
}

// One scripted stretch of frames. The index passed to change restarts at 0 in each step, but the
// scene does not: whatever a step leaves behind is where the next one begins.
struct Step {
    const char* what;
    int frames;
    std::function<void(Pair&, int)> change; // before each frame, to both
    bool partial;                           // the repainting window is expected to paint less than all
};

TEST(DamageRepaintTest, EveryFrameMatchesAFullRepaintPixelForPixel) {
    if (!SoftwareWindowReady()) {
        GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    // The order of these two lines decides which window is which below: the one opened last has
    // the higher id and comes first in the list.
    Pair damaged(true);
    Pair whole(false);
    const std::vector<SDL_Window*> windows = NewestWindows();
    ASSERT_EQ(windows.size(), 2u);
    SDL_Window* wholeWindow = windows[0];
    SDL_Window* damagedWindow = windows[1];

    const auto label = [](Pair& p, const char* name) -> Label& {
        return *p.Find(name).GetComponent<Label>();
    };
    const std::vector<Step> steps = {
        {"the first frame", 1, {}, false},
        {"a count-up", 12,
         [&](Pair& p, int i) {
             // The shares run from 0% and 100% to 55% and 45% over the 12 frames, so the text
             // changes width as well as digits.
             label(p, "RedShare").text = std::to_string(i * 5) + "%";
             label(p, "BlueShare").text = std::to_string(100 - i * 5) + "%";
         },
         true},
        {"a square moving away from where it was", 6,
         [](Pair& p, int i) {
             // The offset is measured from the resting place, not from the last frame. By the last
             // frame it is 185, which puts the square at x 245 to 325, over the badge.
             p.Find("Mover").Animated().offset = {static_cast<float>(i * 37), -3.0f * i};
         },
         true},
        {"a card moving in while it grows", 10,
         [](Pair& p, int i) {
             SceneObject& card = p.Find("Entering");
             card.SetActive(true);
             // Slides from -90 to 0 while the scale goes from 0.6 to 0.96, so the painted area
             // changes in place and size at once. The last bit of growth to full size happens in
             // the next step.
             card.Animated().offset = {-90.0f + 10.0f * i, 0};
             card.Animated().scale = {0.6f + 0.04f * i, 0.6f + 0.04f * i};
         },
         true},
        {"the card settled and gone", 2,
         [](Pair& p, int i) {
             SceneObject& card = p.Find("Entering");
             card.Animated() = {};
             // Shown at rest for one frame and hidden in the next, when everything it covered has
             // to be painted again.
             card.SetActive(i == 0);
         },
         true},
        {"a picture sliding inside its mask", 8,
         [](Pair& p, int i) {
             // Moves from (-16, 0) to (12, 21) while the mask stays where it is.
             p.Find("Picture").Animated().offset = {4.0f * i - 16.0f, 3.0f * i};
         },
         true},
        {"the mask itself moving", 4,
         [](Pair& p, int i) {
             // Here the clipping shape moves and takes the picture with it, so both the area it
             // leaves and the area it enters change.
             p.Find("Window").Animated().offset = {0, -6.0f * i};
         },
         true},
        {"a label changing", 3,
         [&](Pair& p, int i) { label(p, "TitleText").text = i % 2 == 0 ? "Would you rather" : "Or rather"; },
         true},
        {"the caret blinking", 70,
         [](Pair& p, int i) {
             // Focused once and then left alone for the remaining 69 frames, so the blinking caret
             // is what changes.
             if (i == 0) {
                 p.engine->Ui().Focus(p.Find("FieldBox").GetComponent<InputField>());
             }
         },
         true},
        {"a turned square", 4, [](Pair& p, int i) { p.Find("Mover").Animated().rotation = 7.0f * (i + 1); },
         false},
        {"a panel opening", 8,
         [](Pair& p, int i) {
             // Undoes the turn left by the step before, which ended at 28 degrees. That step
             // expects no partial frame at all while the square is turned.
             p.Find("Mover").Animated().rotation = 0;
             SceneObject& panel = p.Find("Panel");
             panel.SetActive(true);
             // The panel fills the canvas, so each change of its alpha changes the whole picture,
             // which is why this step expects only full repaints.
             panel.Animated().alpha = 0.125f * (i + 1);
             p.Find("PanelBox").Animated().scale = {0.8f + 0.025f * i, 0.8f + 0.025f * i};
         },
         false},
        {"the panel closed", 1, [](Pair& p, int) { p.Find("Panel").SetActive(false); }, false},
        {"the window resized", 1,
         [&](Pair& p, int) {
             // The change runs for the damaged pair first, so the wait below happens only in the
             // second call, when both windows have been asked to resize. It gives up after 200
             // tries of 5 ms, about a second, and lets the frame go ahead.
             SDL_SetWindowSize(&p == &damaged ? damagedWindow : wholeWindow, 520, 800);
             // Both at their new size before either draws, however late the display says so.
             for (int tries = 0; tries < 200 && &p == &whole; ++tries) {
                 int a = 0;
                 int b = 0;
                 SDL_PumpEvents();
                 SDL_GetWindowSize(damagedWindow, &a, nullptr);
                 SDL_GetWindowSize(wholeWindow, &b, nullptr);
                 if (a == 520 && b == 520) {
                     break;
                 }
                 SDL_Delay(5);
             }
         },
         false},
        {"the count-up, letterboxed", 4,
         [&](Pair& p, int i) { label(p, "RedShare").text = std::to_string(50 + i) + "%"; }, true},
        {"pixels lost behind an expose", 1,
         [&](Pair& p, int i) {
             // Only the repainting window is spoiled, since the other paints everything each frame
             // anyway. If the expose did not lead to a full repaint, the magenta would remain and
             // the comparison would fail.
             if (i == 0 && &p == &damaged) {
                 SDL_Surface* surface = SDL_GetWindowSurface(damagedWindow);
                 SDL_SetClipRect(surface, nullptr); // the renderer's last clip would cut the fill
                 SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
                 SDL_Event exposed{};
                 exposed.type = SDL_WINDOWEVENT;
                 exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
                 // The event has to carry this window's id, because both windows share one SDL
                 // event queue.
                 exposed.window.windowID = SDL_GetWindowID(damagedWindow);
                 SDL_PushEvent(&exposed);
             }
         },
         false},
    };
    int frame = 0;
    for (const Step& step : steps) {
        // Gathered over the whole step: a single partial frame is enough for a step marked
        // partial, while a step marked false needs every one of its frames painted whole.
        bool anyPartial = false;
        for (int i = 0; i < step.frames; ++i, ++frame) {
            if (step.change) {
                // Both get the same index before either draws, so the two scenes are in step when
                // they are captured.
                step.change(damaged, i);
                step.change(whole, i);
            }
            const auto a = damaged.window->RunFrameAndCapture();
            const auto b = whole.window->RunFrameAndCapture();
            // These checks return from the test on failure, so the captures are not dereferenced
            // when missing, nor compared pixel by pixel at different sizes.
            ASSERT_TRUE(a && b) << step.what;
            ASSERT_EQ(a->width, b->width) << step.what;
            ASSERT_EQ(a->height, b->height) << step.what;
            const auto full = static_cast<std::size_t>(a->width) * static_cast<std::size_t>(a->height);
            anyPartial = anyPartial || damaged.window->LastRepaintedPixels() < full;
            // Confirms that the reference window really paints everything; otherwise the two could
            // agree on the same stale pixels.
            EXPECT_EQ(whole.window->LastRepaintedPixels(), full);
            if (a->rgba != b->rgba) {
                int wrong = 0;
                // The bounds start inside out, the minimums at the far edges and the maximums at
                // -1, so the first differing pixel sets all four.
                int x0 = a->width;
                int y0 = a->height;
                int x1 = -1;
                int y1 = -1;
                for (int y = 0; y < a->height; ++y) {
                    for (int x = 0; x < a->width; ++x) {
                        if (!(a->At(x, y) == b->At(x, y))) {
                            ++wrong;
                            x0 = std::min(x0, x);
                            y0 = std::min(y0, y);
                            x1 = std::max(x1, x);
                            y1 = std::max(y1, y);
                        }
                    }
                }
                ADD_FAILURE() << step.what << ", frame " << i << ": " << wrong << " pixels differ, within x "
                              << x0 << "-" << x1 << ", y " << y0 << "-" << y1;
                // Stops at the first bad frame, because a partial repaint keeps earlier pixels and
                // the same damage would be reported again in the frames that follow.
                return;
            }
        }
        EXPECT_EQ(anyPartial, step.partial) << step.what;
    }
}

} // namespace
} // namespace pellmoor::test
