/*
 * Turns the shared look into widgets by layering small builders: MakeImage creates the object and
 * its picture, and blockers, sprites and buttons are images with a different setting or an added
 * component. Labels take a separate path through MakeChild and AddLabel. The pop-in clip and the
 * waiting panel are built on top of these, so a change to MakeImage or MakeButton reaches both
 * scenes.
 */
#include "game/scenes/SceneStyle.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/audio/ButtonClipPlayer.h"
#include "game/scenes/SceneText.h"

#include <array>
#include <memory>

namespace pellmoor {

namespace style {

Color CategoryColor(size_t index) {
    // One colour a pack, in button order, so that no two packs share one; past the end they cycle.
    // Each carries white text at 4.5:1 or better.
    static constexpr std::array<Color, kCategoryColorCount> kPalette{
        Color::Hex(0x8E4EC6), Color::Hex(0x0D7D70), Color::Hex(0xC2298A), Color::Hex(0xC2410C),
        Color::Hex(0x1F7A4D), Color::Hex(0x0069C2), Color::Hex(0xA35200), Color::Hex(0x5B5BD6),
        Color::Hex(0x5F7A1E), Color::Hex(0x8A6A00), Color::Hex(0x3E63DD), Color::Hex(0xCA244D),
        Color::Hex(0x08788A), Color::Hex(0x9B3FA9), Color::Hex(0x8E5A29), Color::Hex(0x4F7A65)};
    // Index 15 takes the last colour, 16 the first again and 18 the third, so no index can read
    // past the palette.
    return kPalette[index % kPalette.size()];
}

} // namespace style

SceneObject* MakeImage(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       Color color, float cornerRadius, bool raycastTarget) {
    SceneObject* object = MakeChild(engine, parent, std::move(name), rect);
    AddImage(object, color, cornerRadius, raycastTarget);
    return object;
}

SceneObject* MakeBlocker(Engine& engine, SceneObject* parent, std::string name, Color color) {
    return MakeImage(engine, parent, std::move(name), RectTransform::Fill(), color, 0.0f, true);
}

SceneObject* MakeSprite(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                        std::string sprite, bool preserveAspect) {
    // White and not a raycast target by default, so an icon laid over a button leaves the press to
    // the button.
    SceneObject* object = MakeImage(engine, parent, std::move(name), rect, style::kText);
    auto* image = object->GetComponent<Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = preserveAspect;
    return object;
}

// The last argument lets text of size 34 shrink to 23.8 at the least. A caller that wants a fixed
// size raises minFontSize on the returned label.
Label* MakeLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                 std::string text, const TextLook& look) {
    // Every text has to fit its box in all six languages; German runs long.
    return AddLabel(MakeChild(engine, parent, std::move(name), rect), std::move(text), look.size, look.bold,
                    look.color, 0.7f);
}

SceneObject* MakeButton(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                        Color color, float cornerRadius) {
    // The final true makes the image take presses, which the Button depends on.
    SceneObject* object = MakeImage(engine, parent, std::move(name), rect, color, cornerRadius, true);
    object->AddComponent<Button>();
    // Every button clicks.
    object->AddComponent<ButtonClipPlayer>();
    return object;
}

// With a delay of 0.2 the object stays small and transparent until 0.2 s and is fully in at 0.5 s;
// with no delay the first two keys coincide and it starts at once.
ClipPtr PopInClip(double delay) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = kPopIn;
    const double end = delay + 0.3;
    clip->Track("", AnimProperty::Scale, {{0.0, 0.85f}, {delay, 0.85f}, {end, 1.0f, Ease::EaseOut}});
    clip->Track("", AnimProperty::Alpha, {{0.0, 0.0f}, {delay, 0.0f}, {end, 1.0f, Ease::EaseOut}});
    clip->Track("", AnimProperty::OffsetY, {{0.0, 0.0f}, {end, 0.0f}});
    return clip;
}

Animation* AddPopIn(SceneObject* object, PopInStart start, double delay) {
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(PopInClip(delay));
    animation->SetDefaultClip(kPopIn);
    // Set for both cases, so WhenPlayed does not depend on the component's default.
    animation->playAutomatically = start == PopInStart::WhenShown;
    return animation;
}

SceneObject* MakeWaitingPanel(Engine& engine, SceneObject* parent, std::string name, WaitingCard entry) {
    SceneObject* panel = MakeBlocker(engine, parent, std::move(name), style::kWaitDim);
    SceneObject* card =
        MakeImage(engine, panel, "Card", RectTransform::Box({0.5f, 0.5f}, style::kWaitCardSize, {0, 20}),
                  style::kSurface, style::kCorner);
    // A Still card gets no Animation of its own and appears at full size as soon as the panel is
    // shown.
    if (entry == WaitingCard::PopsIn) {
        AddPopIn(card, PopInStart::WhenShown);
    }
    SceneObject* spinner =
        MakeSprite(engine, card, "Spinner", RectTransform::Box({0.5f, 0.5f}, {72, 72}, {0, -40}), "spinner");
    auto spin = std::make_shared<AnimationClip>();
    spin->name = "Spin";
    spin->loop = true;
    // One turn a second; 360 degrees looks the same as 0, so the loop has no visible jump.
    spin->Track("", AnimProperty::Rotation, {{0.0, 0.0f}, {1.0, 360.0f}});
    auto* turning = spinner->AddComponent<Animation>();
    turning->AddClip(std::move(spin));
    turning->playAutomatically = true;
    // The text starts 16 units below the card's middle and the spinner ends 4 above it, so the two
    // stay 20 apart.
    TranslatedLabel(engine, card, "Text", {{0, 0.5f}, {1, 0.5f}, {24, 16}, {-24, 90}},
                    engine.Service<const GameContent>(), "Loading", "Loading", {.size = 34.0f, .bold = true});
    panel->SetActive(false);
    return panel;
}

} // namespace pellmoor
