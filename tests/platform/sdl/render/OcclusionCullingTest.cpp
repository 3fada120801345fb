// The renderer starts painting at the last picture that covers the whole canvas with no see-through,
// because nothing under it can show, and paints what lies under a screen sliding over the top or the
// bottom of the canvas only where it shows. The picture must come out exactly as if everything had been
// painted, and anything that lets something through (fading, a translucent colour, rounded corners,
// a turn, a shrink, a mask, a letterboxed fit) must not count as a cover.
#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "platform/sdl/window/CanvasMapping.h"
#include "tests/platform/sdl/SdlTestSupport.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace pellmoor::test {
namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> Pixels() const {
        const auto* first = static_cast<const Uint32*>(surface->pixels);
        return {first, first + static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h)};
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->w + x]; }
};

// A red card under a full-canvas cover, with whatever `adjust` does to the cover.
struct Scene {
    TempDir dir;
    std::unique_ptr<Engine> engine = MakeEngine(dir.Path());
    SceneObject* card = nullptr;
    SceneObject* cover = nullptr;

    explicit Scene(const std::function<void(SceneObject&, Image&)>& adjust) {
        engine->RegisterScene(0, "Covered", [&](Engine& e) {
            SceneObject* canvas = e.CreateObject("Canvas");
            canvas->AddComponent<Image>()->color = Color::Hex(0x2A3366);
            card = e.CreateObject("Card", canvas);
            card->Layout() = RectTransform::Box({0.5f, 0.5f}, {400, 300}, {0, 0});
            card->AddComponent<Image>()->color = kRed;
            cover = e.CreateObject("Cover", canvas);
            cover->Layout() = RectTransform::Fill();
            auto* image = cover->AddComponent<Image>();
            image->sprite = "backdrop";
            adjust(*cover, *image);
            SceneObject* title = e.CreateObject("Title", cover);
            title->Layout() = RectTransform::Box({0.5f, 0.2f}, {600, 120}, {0, 0});
            title->AddComponent<Label>()->text = "Over the cover";
        });
        engine->StartWithScene(0);
        engine->Step({});
    }
};

TEST(OcclusionCullingTest, ACoverSkipsWhatLiesUnderItAndChangesNoPixel) {
    Target target;
    Log log;
    sdl::SceneRenderer renderer(target.renderer, kContentDir, log);
    const sdl::CanvasMapping mapping(720, 1280);

    const std::vector<std::pair<const char*, std::function<void(SceneObject&, Image&)>>> covers = {
        {"an opaque picture", [](SceneObject&, Image&) {}},
        {"a square-cornered opaque fill", [](SceneObject&, Image& i) { i.sprite.clear(); }},
    };
    for (const auto& [what, adjust] : covers) {
        Scene scene(adjust);
        renderer.Draw(*scene.engine, mapping);
        EXPECT_EQ(renderer.LastCulled(), 2u) << what << ": the canvas colour and the card";
        const std::vector<Uint32> culled = target.Pixels();
        // Painted the whole way: every pixel the same.
        renderer.SetOcclusionCulling(false);
        renderer.Draw(*scene.engine, mapping);
        renderer.SetOcclusionCulling(true);
        EXPECT_EQ(renderer.LastCulled(), 0u);
        EXPECT_TRUE(target.Pixels() == culled) << what;
    }
}

// A screen sliding in over the bottom or out over the top of the canvas: what lies beneath is painted
// only where it still shows, a masked picture crossing the edge included, and the strip along the
// screen's edge does not stand in for the screen.
TEST(OcclusionCullingTest, AScreenSlidingOverABandChangesNoPixel) {
    Target target;
    Log log;
    sdl::SceneRenderer renderer(target.renderer, kContentDir, log);
    const sdl::CanvasMapping mapping(720, 1280);
    for (const bool picture : {true, false}) {
        for (const float offset : {300.5f, 640.0f, 1100.25f, -300.7f, -1000.0f}) {
            Scene scene([&](SceneObject& o, Image& i) {
                o.Animated().offset = {0.0f, offset};
                if (!picture) {
                    i.sprite.clear();
                }
            });
            SceneObject* window = scene.engine->CreateObject("Window", scene.card);
            window->Layout() = RectTransform::Fill(-120.0f);
            auto* shape = window->AddComponent<Image>();
            shape->color = kBlue;
            shape->cornerRadius = 40.0f;
            window->AddComponent<Mask>()->showMaskGraphic = true;
            SceneObject* inside = scene.engine->CreateObject("Inside", window);
            inside->Layout() = RectTransform::Box({0.5f, 0.5f}, {700, 900}, {30, 0});
            inside->AddComponent<Image>()->sprite = "backdrop";
            // A strip along the screen's leading edge, drawn after it: a narrower band.
            SceneObject* edge = scene.engine->CreateObject("Edge", scene.cover);
            edge->Layout() = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -28.0f}, {0.0f, 0.0f}};
            edge->AddComponent<Image>()->color = kBlue;
            scene.engine->Step({});
            const std::string what =
                std::string(picture ? "picture" : "fill") + " at " + std::to_string(offset);

            renderer.Draw(*scene.engine, mapping);
            EXPECT_TRUE(renderer.LastBandCulled()) << what;
            const std::vector<Uint32> culled = target.Pixels();
            renderer.SetOcclusionCulling(false);
            renderer.Draw(*scene.engine, mapping);
            renderer.SetOcclusionCulling(true);
            EXPECT_FALSE(renderer.LastBandCulled());
            EXPECT_TRUE(target.Pixels() == culled) << what;
        }
    }
}

TEST(OcclusionCullingTest, AnythingThatLetsTheScreenThroughIsNoCover) {
    Target target;
    Log log;
    sdl::SceneRenderer renderer(target.renderer, kContentDir, log);
    const sdl::CanvasMapping mapping(720, 1280);

    const std::vector<std::pair<const char*, std::function<void(SceneObject&, Image&)>>> seeThrough = {
        {"translucent colour", [](SceneObject&, Image& i) { i.color.a = 128; }},
        {"fading", [](SceneObject& o, Image&) { o.Animated().alpha = 0.5f; }},
        {"turned", [](SceneObject& o, Image&) { o.Animated().rotation = 2.0f; }},
        {"shrunk",
         [](SceneObject& o, Image&) {
             o.Animated().scale = {0.9f, 0.9f};
         }},
        {"aspect kept",
         [](SceneObject& o, Image& i) {
             i.preserveAspect = true;
             o.Layout() = RectTransform::Fill(-200.0f); // wider than the picture's shape
         }},
        {"rounded fill",
         [](SceneObject&, Image& i) {
             i.sprite.clear();
             i.cornerRadius = 24.0f;
         }},
        {"translucent fill",
         [](SceneObject&, Image& i) {
             i.sprite.clear();
             i.color = Color{0, 0, 0, 160};
         }},
        {"a mask", [](SceneObject& o, Image&) { o.AddComponent<Mask>()->showMaskGraphic = false; }},
        {"smaller than the canvas", [](SceneObject& o, Image&) { o.Layout() = RectTransform::Fill(4.0f); }},
    };
    for (const auto& [what, adjust] : seeThrough) {
        Scene scene(adjust);
        renderer.Draw(*scene.engine, mapping);
        EXPECT_EQ(renderer.LastCulled(), 0u) << what;
    }
    // And where one is, what it lets through is really painted: the card shows under a faded cover.
    Scene faded([](SceneObject&, Image& i) { i.color.a = 128; });
    renderer.Draw(*faded.engine, mapping);
    const Uint32 middle = target.At(360, 640);
    EXPECT_GT((middle >> 16) & 0xFF, (middle & 0xFF) + 40) << "red comes through";
}

} // namespace
} // namespace pellmoor::test
