// Pixel probes on headless screenshots (software renderer, PNG on disk, read back) of the demo scene
// and a few small fixtures. No golden images: each test asks where a colour is and is not.
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/support/DemoScene.h"

#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

// Renders scenes to images, then checks the colour at chosen pixels or counts the pixels in a rect
// that meet a condition. SceneShots builds a scene from a builder function; a test changes objects
// in it and takes another shot, while earlier shots keep their pixels for comparison. Canvas
// coordinates serve directly as pixel coordinates, since a shot is 720 by 1280. The rects here
// repeat the demo scene's layout and many probe points are chosen from them, so a change of layout
// there has to be followed here.
const RectF kButtonA{100, 480, 520, 160};
const RectF kButtonB{100, 720, 520, 160};
const RectF kMessage{40, 180, 640, 160};

// All three channels must exceed 200, so white text counts but a fill strong in only one or two
// channels does not.
bool Bright(Color c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
// The right and bottom edges are outside: for kButtonA, x 619 and y 639 are in, x 620 and y 640
// are out.
bool Inside(const RectF& r, int x, int y) {
    return static_cast<float>(x) >= r.x && static_cast<float>(x) < r.x + r.w &&
           static_cast<float>(y) >= r.y && static_cast<float>(y) < r.y + r.h;
}
const RectF kWholeCanvas{0, 0, kCanvasWidth, kCanvasHeight};

TEST(ScreenshotProbe, PanelColourIsWhereItsRectIsAndNowhereElse) {
    SceneShots scene(BuildDemoScene);
    // Stops the test if the demo scene's card has moved, since the probes below would then look in
    // the wrong places.
    ASSERT_EQ(scene.RectOf("ButtonA"), kButtonA);
    const sdl::PixelImage shot = scene.Shot();
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);

    // Bands inside the card clear of its caption and its rounded corners are solid red.
    const RectF topBand{kButtonA.x + 24, kButtonA.y, kButtonA.w - 48, 20};
    // Covers x 100 to 139 and y 504 to 615, leaving out 24 pixels at the top and bottom for the
    // rounded corners.
    const RectF leftBand{kButtonA.x, kButtonA.y + 24, 40, kButtonA.h - 48};
    for (const RectF& band : {topBand, leftBand}) {
        EXPECT_EQ(CountPixels(shot, band, [](Color c, int, int) { return !Near(c, kRed, 1); }), 0);
    }
    // Not a pixel of that red anywhere outside the card.
    const int strays = CountPixels(shot, kWholeCanvas, [](Color c, int x, int y) {
        // The tolerance is far wider than the 1 used inside the card, so a faint or slightly
        // blended trace of red also counts as a stray.
        return Near(c, kRed, 40) && !Inside(kButtonA, x, y);
    });
    EXPECT_EQ(strays, 0);
    // The corners are rounded off: the rect's very corner shows the background.
    EXPECT_TRUE(Near(shot.At(100, 480), kNavy)) << Describe(shot.At(100, 480));
    // This is the last pixel inside the rect; the two probes after it lie one pixel beyond its
    // left and right edges.
    EXPECT_TRUE(Near(shot.At(619, 639), kNavy)) << Describe(shot.At(619, 639));
    EXPECT_TRUE(Near(shot.At(99, 560), kNavy));
    EXPECT_TRUE(Near(shot.At(620, 560), kNavy));
}

TEST(ScreenshotProbe, TextIsDrawnInsideItsLabelAndChangesWithIt) {
    SceneShots scene(BuildDemoScene);
    const sdl::PixelImage before = scene.Shot();
    // Stops at y 480, where the first card begins, so the bright captions on the cards are not
    // counted as stray text.
    const RectF aboveCards{0, 0, kCanvasWidth, kButtonA.y};
    EXPECT_GT(CountPixels(before, kMessage, [](Color c, int, int) { return Bright(c); }), 200);
    EXPECT_EQ(CountPixels(before, aboveCards,
                          [](Color c, int x, int y) { return Bright(c) && !Inside(kMessage, x, y); }),
              0);

    scene.Tap("ButtonA");
    ASSERT_EQ(scene.Find("Message").GetComponent<Label>()->text, "A pressed");
    const sdl::PixelImage after = scene.Shot();
    int changed = 0;
    int changedOutside = 0;
    // CountPixels serves only as a walk over the image here: the callback keeps its own two
    // counters, and its false result leaves the returned count unused.
    CountPixels(after, kWholeCanvas, [&](Color c, int x, int y) {
        if (!Near(c, before.At(x, y), 8)) {
            ++changed;
            changedOutside += Inside(kMessage, x, y) ? 0 : 1;
        }
        return false;
    });
    EXPECT_GT(changed, 200);
    // Also shows that the tapped card looks as it did before the tap once the shot is taken.
    EXPECT_EQ(changedOutside, 0);
}

TEST(ScreenshotProbe, ControlCharactersIncludingNulAreDrawnAsMarksNotEndingTheText) {
    // The stored text is whole; so is what is drawn of it.
    SceneShots scene(BuildDemoScene);
    Label& message = *scene.Find("Message").GetComponent<Label>();
    // Sets the label, renders again and returns the number of bright pixels. Equal results mean
    // equal amounts of ink, not a pixel by pixel match.
    const auto ink = [&](const std::string& text) {
        message.text = text;
        return CountPixels(scene.Shot(), kMessage, [](Color c, int, int) { return Bright(c); });
    };
    // The length is given because building the string from the literal alone would stop at the NUL
    // and hold just "A".
    const int withNul = ink(std::string("A\0B", 3));
    EXPECT_GT(withNul, ink("AB"));
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, \x01B would be the single character 0x1B.
    EXPECT_EQ(withNul, ink("A\x01"
                           "B"));
    EXPECT_EQ(withNul, ink("A\x1b"
                           "B"));
    // These two bytes are U+009B in UTF-8, a control character above the ASCII range.
    EXPECT_EQ(withNul, ink("A\xc2\x9b"
                           "B"));
    // These bytes are U+FFFD, the replacement character, so the control characters above must draw
    // as much ink as that mark does.
    EXPECT_EQ(withNul, ink("A\xef\xbf\xbd"
                           "B"));
}

struct LayoutCase {
    const char* name;
    const char* text;
    bool wrap;
    float minFontSize;
    TextAlign align;
    // The expected outcome, not a setting: it is never passed to the label and only picks which
    // height check applies.
    bool severalLines;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class TextLayoutProbe : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutProbe, StaysInsideTheLabelRect) {
    const LayoutCase& param = GetParam();
    SceneShots scene(BuildDemoScene);
    auto* label = scene.Find("Message").GetComponent<Label>();
    label->text = param.text;
    label->wrap = param.wrap;
    label->minFontSize = param.minFontSize;
    label->align = param.align;
    const sdl::PixelImage shot = scene.Shot();

    // The starting values lie outside any pixel of the shot, so the first bright pixel replaces
    // all four.
    int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
    const RectF aboveCards{0, 0, kCanvasWidth, kButtonA.y};
    const int bright = CountPixels(shot, aboveCards, [&](Color c, int x, int y) {
        if (Bright(c)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
            return true;
        }
        return false;
    });
    // Without enough bright pixels the extremes could keep their starting values, and the limits
    // below would say nothing about the text.
    ASSERT_GT(bright, 100);
    // The four limits are the edges of kMessage: x from 40 to 40 + 640 and y from 180 to 180 +
    // 160.
    EXPECT_GE(minX, 40);
    EXPECT_LT(maxX, 680);
    EXPECT_GE(minY, 180);
    EXPECT_LT(maxY, 340);
    if (param.severalLines) {
        // A spread of 60 pixels between the topmost and lowest bright rows separates one line from
        // several at the sizes used here.
        EXPECT_GT(maxY - minY, 60) << "the text wraps onto several lines";
    } else {
        EXPECT_LT(maxY - minY, 60) << "the text stays on one line";
    }
    if (param.align == TextAlign::Left) {
        // Left and right aligned text must come within 20 pixels of its own edge, at 40 or 680.
        EXPECT_LT(minX, 60);
    } else if (param.align == TextAlign::Right) {
        EXPECT_GT(maxX, 660);
    } else {
        // The rect's middle is 40 + 640 / 2 = 360; the 12 pixels allow for glyphs whose ink is not
        // centred in their advance.
        EXPECT_NEAR((minX + maxX) / 2.0, 360.0, 12.0);
    }
}

constexpr const char* kLong =
    "Would you rather always know when someone is lying or always get away with lying";

// The long sentence runs with and without wrapping, which must give several lines and one. The
// single long word has no space to break at, so its several lines can only come from breaking
// inside the word. The last argument turns each case's name into part of the test name, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutProbe,
    ::testing::Values(LayoutCase{"WrappedAndShrunk", kLong, true, 16.0f, TextAlign::Center, true},
                      LayoutCase{"OneLineShrunk", kLong, false, 8.0f, TextAlign::Center, false},
                      LayoutCase{"LeftAligned", "Left", true, 0.0f, TextAlign::Left, false},
                      LayoutCase{"RightAligned", "Right", true, 0.0f, TextAlign::Right, false},
                      LayoutCase{"BreaksAWordWiderThanTheBox", "Supercalifragilisticexpialidocious", true,
                                 0.0f, TextAlign::Center, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotProbe, HiddenObjectIsNotDrawnAndShowsOnceActive) {
    SceneShots scene(BuildDemoScene);
    // The blocker's rect reaches 40 pixels past the card on each side; there only the blocker can be.
    const sdl::PixelImage hidden = scene.Shot();
    // x 80 is left of the card, which starts at 100, and y 700 in the next probe is above its top
    // at 720, so neither point can show the card itself.
    EXPECT_TRUE(Near(hidden.At(80, 800), kNavy)) << Describe(hidden.At(80, 800));
    EXPECT_TRUE(Near(hidden.At(360, 700), kNavy));

    scene.Tap("ToggleBlocker");
    const sdl::PixelImage shown = scene.Shot();
    // Black at alpha 160 leaves 95/255 of the navy, about 37 percent.
    const Color shade = Blend(Color{0, 0, 0, 160}, kNavy);
    EXPECT_TRUE(Near(shown.At(80, 800), shade)) << Describe(shown.At(80, 800)) << " want " << Describe(shade);
    EXPECT_TRUE(Near(shown.At(360, 700), shade));
}

TEST(ScreenshotProbe, OverlayCoversWhatIsUnderIt) {
    SceneShots scene(BuildDemoScene);
    const sdl::PixelImage open = scene.Shot();
    // Taken before the tap, this shows that the card's own colour is at the point where the shaded
    // colour is expected later.
    EXPECT_TRUE(Near(open.At(200, 760), kBlue));
    EXPECT_GT(CountPixels(open, kButtonB, [](Color c, int, int) { return Bright(c); }), 50);

    scene.Tap("ToggleBlocker");
    const sdl::PixelImage covered = scene.Shot();
    const Color shaded = Blend(Color{0, 0, 0, 160}, kBlue);
    EXPECT_TRUE(Near(covered.At(200, 760), shaded))
        << Describe(covered.At(200, 760)) << " want " << Describe(shaded);
    // The caption under the overlay is dimmed along with its card.
    EXPECT_EQ(CountPixels(covered, kButtonB, [](Color c, int, int) { return Bright(c); }), 0);
}

TEST(ScreenshotProbe, HalfAlphaBlendsWithWhatIsBehind) {
    SceneShots scene(BuildDemoScene);
    scene.Find("ButtonA").Animated().alpha = 0.5f;
    const sdl::PixelImage shot = scene.Shot();
    // Half of 255 is 127.5, taken as 128; the tolerance of 2 in the check absorbs the rounding.
    const Color half = Blend(kRed.WithAlpha(128), kNavy);
    EXPECT_TRUE(Near(shot.At(200, 490), half, 2))
        << Describe(shot.At(200, 490)) << " want " << Describe(half);
    // Alpha multiplies down to the caption, so no pure white is left on the card.
    EXPECT_EQ(CountPixels(shot, kButtonA, [](Color c, int, int) { return Bright(c); }), 0);
    // The caption is blended in a second step: the card over navy gives half, then white at alpha
    // 128 goes over half. The margin of 6 takes in rounding from both steps.
    EXPECT_GT(CountPixels(shot, kButtonA,
                          [&](Color c, int, int) {
                              return Near(c, Blend(Color{255, 255, 255, 128}, half), 6);
                          }),
              20);
}

TEST(ScreenshotProbe, RotationTurnsAnObjectAboutItsCentre) {
    SceneShots scene(BuildDemoScene);
    scene.Find("ButtonA").Animated().rotation = 90.0f;
    const sdl::PixelImage shot = scene.Shot();
    // Upright the card spans x 100..620, y 480..640; turned a quarter it spans x 280..440, y 300..820.
    EXPECT_TRUE(Near(shot.At(360, 330), kRed, 4)) << Describe(shot.At(360, 330));
    EXPECT_TRUE(Near(shot.At(150, 560), kNavy));
    EXPECT_TRUE(Near(shot.At(580, 500), kNavy));
}

// Builds a canvas holding a 600 by 400 viewport with 1200 pixels of content, the upper half red
// and the lower half blue. The colours tell which part of the content is showing.
void BuildScrollFixture(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Image>()->color = kNavy;
    SceneObject* viewport = engine.CreateObject("Viewport", canvas);
    // The position names the centre: 360 plus or minus 300 gives x 60 to 660, and 400 plus or
    // minus 200 gives y 200 to 600.
    viewport->Layout() = RectTransform::Box({0.5f, 0.0f}, {600, 400}, {0, 400});
    viewport->AddComponent<Image>()->color = Color{0, 0, 0, 0};
    SceneObject* content = engine.CreateObject("Content", viewport);
    // The content stretches across the parent's width and runs from its top edge down to 1200; Top
    // and Bottom split that height at 600.
    content->Layout() = {{0, 0}, {1, 0}, {0, 0}, {0, 1200}};
    SceneObject* top = engine.CreateObject("Top", content);
    top->Layout() = {{0, 0}, {1, 0}, {0, 0}, {0, 600}};
    top->AddComponent<Image>()->color = kRed;
    SceneObject* bottom = engine.CreateObject("Bottom", content);
    bottom->Layout() = {{0, 0}, {1, 0}, {0, 600}, {0, 1200}};
    bottom->AddComponent<Image>()->color = kBlue;
    viewport->AddComponent<ScrollView>()->content = content;
}

TEST(ScreenshotProbe, ScrollViewClipsItsContentToTheViewport) {
    SceneShots scene(BuildScrollFixture);
    // The viewport spans y 200..600; its content is three viewports tall.
    const sdl::PixelImage top = scene.Shot();
    EXPECT_TRUE(Near(top.At(360, 210), kRed));
    // At rest the viewport shows content rows 0 to 399, all of them red because Top reaches down
    // to 600.
    EXPECT_TRUE(Near(top.At(360, 590), kRed));
    EXPECT_TRUE(Near(top.At(360, 190), kNavy)) << "content above the viewport is clipped";
    // Unclipped, content row 500 would land here and paint it red.
    EXPECT_TRUE(Near(top.At(360, 700), kNavy)) << "content below the viewport is clipped";
    EXPECT_TRUE(Near(top.At(40, 400), kNavy)) << "and beside it";

    // Zero is the bottom end of the scroll, so the view starts at content row 1200 - 400 = 800,
    // and all it shows is blue.
    scene.Find("Viewport").GetComponent<ScrollView>()->verticalNormalizedPosition = 0.0f;
    const sdl::PixelImage bottom = scene.Shot();
    EXPECT_TRUE(Near(bottom.At(360, 210), kBlue));
    EXPECT_TRUE(Near(bottom.At(360, 590), kBlue));
    // Content row 790, still blue, would land here if the clip did not hold at the top.
    EXPECT_TRUE(Near(bottom.At(360, 190), kNavy));
    EXPECT_TRUE(Near(bottom.At(360, 610), kNavy));
}

TEST(ScreenshotProbe, SteadyOrAnimatedScreenCreatesNoTextures) {
    SceneShots scene(BuildDemoScene);
    ASSERT_TRUE(scene.Canvas().Render(scene.GetEngine()));
    const size_t first = scene.Canvas().TexturesCreated();
    // Guards the comparisons that follow: a counter stuck at zero would pass them without proving
    // anything.
    EXPECT_GT(first, 0u);
    ASSERT_TRUE(scene.Canvas().Render(scene.GetEngine()));
    EXPECT_EQ(scene.Canvas().TexturesCreated(), first);

    // A pop-in and a fade in progress stretch and fade what already exists.
    for (float t : {0.85f, 0.9f, 0.95f}) {
        for (const char* name : {"ButtonA", "ButtonB", "Message"}) {
            // Scale and alpha change together on three objects at each step, so a texture made for
            // a particular size or opacity would raise the count.
            scene.Find(name).Animated().scale = {t, t};
            scene.Find(name).Animated().alpha = t;
        }
        ASSERT_TRUE(scene.Canvas().Render(scene.GetEngine()));
    }
    EXPECT_EQ(scene.Canvas().TexturesCreated(), first);

    scene.Find("Message").GetComponent<Label>()->text = "Changed";
    ASSERT_TRUE(scene.Canvas().Render(scene.GetEngine()));
    // Exactly one more: the new text needs its own texture and the rest is reused, even though the
    // objects are still at scale and alpha 0.95.
    EXPECT_EQ(scene.Canvas().TexturesCreated(), first + 1);
}

// Builds one 600 by 100 input field at x 60 to 660 and y 350 to 450. Text and placeholder are both
// white and differ only in alpha, which lets the test tell them apart by brightness.
void BuildFieldFixture(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Image>()->color = kNavy;
    SceneObject* field = engine.CreateObject("Field", canvas);
    field->Layout() = RectTransform::Box({0.5f, 0.0f}, {600, 100}, {0, 400});
    field->AddComponent<Image>()->color = Color::Hex(0x2A3366);
    auto* input = field->AddComponent<InputField>();
    input->placeholder = "Write here";
    input->textColor = Color{255, 255, 255, 255};
    input->placeholderColor = Color{255, 255, 255, 110};
}

TEST(ScreenshotProbe, InputFieldShowsPlaceholderTextCaretAndComposition) {
    SceneShots scene(BuildFieldFixture);
    const RectF field = scene.RectOf("Field");
    auto* input = scene.Find("Field").GetComponent<InputField>();
    auto bright = [](Color c, int, int) { return Bright(c); };
    // Looks at red alone: the field's own red is 42, too low to count, while the placeholder's
    // white at alpha 110 over it comes to about 134.
    auto dim = [](Color c, int, int) { return c.r > 90 && c.r < 200; };

    const sdl::PixelImage placeholder = scene.Shot();
    EXPECT_EQ(CountPixels(placeholder, field, bright), 0) << "the placeholder is drawn faint";
    EXPECT_GT(CountPixels(placeholder, field, dim), 100);

    input->SetText("Hello");
    const sdl::PixelImage typed = scene.Shot();
    EXPECT_GT(CountPixels(typed, field, bright), 100);

    // Game time is 1/60 s, inside the caret's visible half of its blink.
    scene.GetEngine().Ui().Focus(input);
    const sdl::PixelImage focused = scene.Shot();
    int minX = 10000, maxX = -1;
    CountPixels(focused, field, [&](Color c, int x, int y) {
        // The text is the same in both shots, so whatever differs inside the field comes from
        // taking the focus.
        if (!Near(c, typed.At(x, y), 8)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
        return false;
    });
    // maxX keeps its starting -1 when no pixel changed, so this has to hold before the width below
    // means anything.
    ASSERT_GE(maxX, 0) << "focusing shows a caret";
    EXPECT_LE(maxX - minX, 5) << "the caret is a thin bar";
    EXPECT_LT(maxX, field.x + 260) << "right after the text, near the field's left";

    input->SetComposition("wor");
    const sdl::PixelImage composing = scene.Shot();
    // An underline: a row of text-coloured pixels wider than any glyph stroke.
    int longestRun = 0;
    // Scans the field row by row, starting a new run on each row so that pixels at the end of one
    // do not join the next.
    for (int y = static_cast<int>(field.y); y < static_cast<int>(field.y + field.h); ++y) {
        int run = 0;
        for (int x = static_cast<int>(field.x); x < static_cast<int>(field.x + field.w); ++x) {
            // A dark pixel resets the run: bright, bright, dark, bright gives 1, 2, 0, 1 and a
            // longest run of 2.
            run = Bright(composing.At(x, y)) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GT(longestRun, 30);
}

} // namespace
} // namespace pellmoor::test
