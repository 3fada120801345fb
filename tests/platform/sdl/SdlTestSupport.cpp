/*
 * Gives the pixel tests a way to build a scene, draw it and inspect the result. SceneShots
 * registers a build function as scene 0, starts it and runs one step before any lookup by name.
 * Each shot is written as a numbered PNG and read back, so probes see what reached the file. Taps
 * are aimed at the centre of an object's world rect. The driver settings must be made before SDL
 * creates a window, renderer or audio device.
 */
#include "tests/platform/sdl/SdlTestSupport.h"

#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pellmoor::test {

bool SoftwareWindowReady() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return false;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

bool Near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Integer mix over an opaque bottom, where adding 127 rounds to the nearest value: white at alpha
// 128 over black gives (255 * 128 + 127) / 255 = 128.
Color Blend(Color top, Color bottom) {
    auto mix = [&](int t, int b) {
        return static_cast<std::uint8_t>((t * top.a + b * (255 - top.a) + 127) / 255);
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
}

std::string Describe(Color c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

SceneShots::SceneShots(void (*build)(Engine&)) : m_Engine(MakeEngine(m_Dir.Path())) {
    m_Engine->RegisterScene(0, "Fixture", build);
    m_Engine->StartWithScene(0);
    m_Engine->Step({});
}

sdl::PixelImage SceneShots::Shot() {
    const std::string path = m_Dir.Path() + "/shot" + std::to_string(m_Shots++) + ".png";
    const auto error = m_Canvas.SavePng(*m_Engine, path);
    // The message is evaluated only when the check fails, so the error is not read while it is
    // empty.
    EXPECT_FALSE(error.has_value()) << *error;
    std::optional<sdl::PixelImage> image = sdl::LoadPng(path);
    EXPECT_TRUE(image.has_value());
    return image.value_or(sdl::PixelImage{});
}

SceneObject& SceneShots::Find(const std::string& name) {
    const auto found = m_Engine->FindAllNamed(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return *found.at(0);
}

RectF SceneShots::RectOf(const std::string& name) {
    return m_Engine->Ui().WorldRect(Find(name)).value();
}

void SceneShots::Tap(const std::string& name) {
    const Vec2 centre = RectOf(name).Center();
    m_Engine->Step(TapInput(centre));
}

} // namespace pellmoor::test
