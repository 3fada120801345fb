// Pixel probes of masks on headless screenshots (software renderer, PNG on disk, read back): what a
// mask's children show inside its shape, what a cut-out image shows outside it, for a rectangle, a
// circle and a picture's alpha, nested and with the graphic shown.
#include "engine/ui/Mask.h"
#include "engine/ui/Widgets.h"
#include "game/audio/CutoutMaskUI.h"
#include "tests/platform/sdl/SdlTestSupport.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

constexpr Color kGreen = Color::Hex(0x30A46C);
constexpr Color kYellow = Color::Hex(0xF5D90A);
constexpr Color kMagenta = Color::Hex(0xD6409F);
constexpr float kReach = 40.0f; // how far each cut-out reaches past its mask

const RectF kRect{60, 100, 240, 200};
const RectF kRound{420, 100, 200, 200};
const RectF kPicture{60, 500, 200, 200};
const RectF kNestedOuter{420, 500, 200, 200};
const Vec2 kNestedCentre{620, 600}; // a circle of radius 100, half outside the outer rect
const RectF kShown{60, 900, 200, 200};
const RectF kLone{420, 900, 200, 200};

RectTransform At(const RectF& r) {
    return {{0, 0}, {0, 0}, {r.x, r.y}, {r.x + r.w, r.y + r.h}};
}
// A child covering its parent and kReach more on every side.
RectTransform Reaching() {
    return {{0, 0}, {1, 1}, {-kReach, -kReach}, {kReach, kReach}};
}
RectF Grown(const RectF& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

Image* AddImage(SceneObject* object, Color color) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    return image;
}

SceneObject* MaskAt(Engine& e, SceneObject* parent, const char* name, const RectTransform& rect, bool shown,
                    Color color = {255, 255, 255, 255}) {
    SceneObject* object = e.CreateObject(name, parent);
    object->Layout() = rect;
    AddImage(object, color);
    object->AddComponent<Mask>()->showMaskGraphic = shown;
    return object;
}

SceneObject* Cutout(Engine& e, SceneObject* parent, const char* name, Color color) {
    SceneObject* object = e.CreateObject(name, parent);
    object->Layout() = Reaching();
    object->AddComponent<CutoutMaskUI>()->color = color;
    return object;
}

void BuildMasks(Engine& e) {
    SceneObject* canvas = e.CreateObject("Canvas");
    AddImage(canvas, kNavy);

    SceneObject* rect = MaskAt(e, canvas, "RectMask", At(kRect), false);
    SceneObject* inside = e.CreateObject("RectInside", rect);
    inside->Layout() = Reaching();
    AddImage(inside, kGreen);
    Cutout(e, rect, "RectCutout", kRed);
    // Text under a mask is clipped to it too: this one runs past the mask's bottom edge.
    SceneObject* text = e.CreateObject("RectText", rect);
    text->Layout() = {{0, 1}, {1, 1}, {0, -60}, {0, 60}};
    auto* label = text->AddComponent<Label>();
    label->text = "MMMM";
    label->fontSize = 110.0f;
    label->bold = true;
    label->wrap = false;

    SceneObject* round = MaskAt(e, canvas, "RoundMask", At(kRound), false);
    round->GetComponent<Image>()->cornerRadius = kRound.w * 0.5f;
    Cutout(e, round, "RoundCutout", kBlue);

    SceneObject* picture = MaskAt(e, canvas, "PictureMask", At(kPicture), false);
    picture->GetComponent<Image>()->sprite = "triangle";
    Cutout(e, picture, "PictureCutout", kRed);

    SceneObject* outer = MaskAt(e, canvas, "NestedOuter", At(kNestedOuter), false);
    SceneObject* innerMask = MaskAt(e, outer, "NestedInner", {{0, 0}, {0, 0}, {100, 0}, {300, 200}}, false);
    innerMask->GetComponent<Image>()->cornerRadius = 100.0f;
    SceneObject* fill = e.CreateObject("NestedFill", innerMask);
    fill->Layout() = {{0, 0}, {1, 1}, {-400, -300}, {300, 300}};
    AddImage(fill, kGreen);

    SceneObject* shown = MaskAt(e, canvas, "ShownMask", At(kShown), true, kYellow);
    Cutout(e, shown, "ShownCutout", kMagenta);

    SceneObject* lone = e.CreateObject("LoneCutout", canvas);
    lone->Layout() = At(kLone);
    lone->AddComponent<CutoutMaskUI>()->color = kRed;
}

class MaskProbe : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.Path() + "/images");
        // A triangle pointing up, filling its 200 x 200 box.
        std::ofstream(content.Path() + "/images/triangle.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)"
            << R"(<path d="M100 0 L200 200 L0 200 Z" fill="#FFFFFF"/></svg>)";
        engine->RegisterScene(0, "Masks", BuildMasks);
        engine->StartWithScene(0);
        engine->Step({});
    }
    sdl::PixelImage Shot() {
        const std::string path = data.Path() + "/shot" + std::to_string(shots++) + ".png";
        const auto error = canvas.SavePng(*engine, path);
        EXPECT_FALSE(error.has_value()) << *error;
        return sdl::LoadPng(path).value_or(sdl::PixelImage{});
    }
    // Pixels in `area` where `where(x, y)` holds and the colour is not near `expected`.
    template <class Where>
    static int Misses(const sdl::PixelImage& shot, const RectF& area, Color expected, Where where) {
        return CountPixels(shot, area, [&](Color c, int x, int y) {
            return where(x + 0.5f, y + 0.5f) && !Near(c, expected, 2);
        });
    }

    TempDir content;
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(data.Path());
    sdl::SoftwareCanvas canvas{content.Path()};
    int shots = 0;
};

bool InRect(const RectF& r, float x, float y, float margin) {
    return x >= r.x - margin && x < r.x + r.w + margin && y >= r.y - margin && y < r.y + r.h + margin;
}
float Distance(Vec2 c, float x, float y) {
    return std::hypot(x - c.x, y - c.y);
}

TEST_F(MaskProbe, ARectangleShowsTheChildrenInsideAndTheCutoutOnlyOutside) {
    const sdl::PixelImage shot = Shot();
    const RectF reach = Grown(kRect, kReach);
    // Inside the rect: the masked child, and not a pixel of the cut-out.
    EXPECT_EQ(
        Misses(shot, kRect, kGreen, [&](float x, float y) { return InRect(kRect, x, y, -2) && y < 230; }), 0);
    EXPECT_EQ(CountPixels(shot, Grown(kRect, -1), [](Color c, int, int) { return Near(c, kRed, 40); }), 0);
    // Outside it, as far as the cut-out reaches: the cut-out, over the masked child's overflow.
    EXPECT_EQ(Misses(shot, reach, kRed, [&](float x, float y) { return !InRect(kRect, x, y, 1); }), 0);
    // The edge is seamless: every pixel of the reach is the child, the cut-out or a mix, never the canvas.
    EXPECT_EQ(CountPixels(shot, reach, [](Color c, int, int) { return Near(c, kNavy, 12); }), 0);
    // The text is clipped at the mask's bottom edge.
    EXPECT_GT(CountPixels(shot, {kRect.x, 240, kRect.w, 60},
                          [](Color c, int, int) { return c.r > 200 && c.g > 200; }),
              100);
    EXPECT_EQ(CountPixels(shot, {kRect.x, 301, kRect.w, 60}, [](Color c, int, int) { return c.g > 120; }), 0);
}

TEST_F(MaskProbe, RoundAndPictureShapesCutTheirOwnOutline) {
    const sdl::PixelImage shot = Shot();
    const Vec2 centre = kRound.Center();
    const RectF reach = Grown(kRound, kReach);
    EXPECT_EQ(Misses(shot, reach, kNavy, [&](float x, float y) { return Distance(centre, x, y) < 98; }), 0)
        << "inside the circle the cut-out draws nothing";
    EXPECT_EQ(Misses(shot, reach, kBlue, [&](float x, float y) { return Distance(centre, x, y) > 102; }), 0)
        << "the square's corners and the ring around it are the cut-out's";

    // The triangle: apex at the top middle, base along the bottom.
    auto inTriangle = [&](float x, float y, float margin) {
        const float u = (x - kPicture.x) / kPicture.w; // 0 to 1 across
        const float v = (y - kPicture.y) / kPicture.h; // 0 at the apex
        const float half = v * 0.5f;
        const float m = margin / kPicture.w;
        return v > margin / kPicture.h && v < 1.0f - margin / kPicture.h && u > 0.5f - half + m &&
               u < 0.5f + half - m;
    };
    const RectF pictureReach = Grown(kPicture, kReach);
    EXPECT_EQ(Misses(shot, pictureReach, kNavy, [&](float x, float y) { return inTriangle(x, y, 3); }), 0);
    EXPECT_EQ(Misses(shot, pictureReach, kRed,
                     [&](float x, float y) { return !inTriangle(x, y, -3) && !InRect(kPicture, x, y, -1); }),
              0)
        << "outside the box";
    EXPECT_EQ(Misses(shot, kPicture, kRed,
                     [&](float x, float y) { return InRect(kPicture, x, y, -4) && !inTriangle(x, y, -4); }),
              0)
        << "inside the box but beside the triangle: the picture's alpha is the shape, not its rect";
}

TEST_F(MaskProbe, NestedMasksShowOnlyWhereBothShapesCover) {
    const sdl::PixelImage shot = Shot();
    const RectF area{kNestedOuter.x - 60, kNestedOuter.y - 60, 360, 320};
    auto inBoth = [&](float x, float y, float margin) {
        return InRect(kNestedOuter, x, y, -margin) && Distance(kNestedCentre, x, y) < 100 - margin;
    };
    EXPECT_EQ(Misses(shot, area, kGreen, [&](float x, float y) { return inBoth(x, y, 2); }), 0);
    EXPECT_EQ(Misses(shot, area, kNavy, [&](float x, float y) { return !inBoth(x, y, -2); }), 0);
}

TEST_F(MaskProbe, AShownGraphicDrawsAndACutoutWithNoMaskDrawsNothing) {
    const sdl::PixelImage shot = Shot();
    EXPECT_EQ(Misses(shot, kShown, kYellow, [&](float x, float y) { return InRect(kShown, x, y, -2); }), 0);
    EXPECT_EQ(Misses(shot, Grown(kShown, kReach), kMagenta,
                     [&](float x, float y) { return !InRect(kShown, x, y, 1); }),
              0);
    EXPECT_EQ(Misses(shot, Grown(kLone, 4), kNavy, [](float, float) { return true; }), 0);
}

TEST_F(MaskProbe, TheHoleFollowsTheMaskFromOneFrameToTheNext) {
    const sdl::PixelImage round = Shot();
    const Vec2 corner{kRound.x + 8, kRound.y + 8};
    EXPECT_TRUE(Near(round.At(static_cast<int>(corner.x), static_cast<int>(corner.y)), kBlue, 2));

    engine->FindAllNamed("RoundMask").front()->GetComponent<Image>()->cornerRadius = 0.0f;
    engine->FindAllNamed("RectMask").front()->Animated().offset = {0.0f, 500.0f}; // away, out of the probe
    const sdl::PixelImage square = Shot();
    EXPECT_EQ(Misses(square, kRound, kNavy, [&](float x, float y) { return InRect(kRound, x, y, -2); }), 0)
        << "the whole square is a hole now";
    EXPECT_EQ(CountPixels(square, kRect, [](Color c, int, int) { return Near(c, kGreen, 2); }), 0)
        << "the moved mask took its children with it";
    const std::size_t textures = canvas.TexturesCreated();
    Shot();
    EXPECT_EQ(canvas.TexturesCreated(), textures) << "a steady masked screen makes no new textures";
}

} // namespace
} // namespace pellmoor::test
