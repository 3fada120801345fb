// The look both scenes share: colours, corner radius, margins, and builders for the few kinds of
// widget the game is made of, so screens built apart still look like one game.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Geometry.h"
#include "engine/ui/UiBuild.h"

#include <string>

namespace pellmoor {

class Animation;
class Engine;
class Label;
class SceneObject;

namespace style {

inline constexpr Color kBackground = Color::Hex(0x141A33);
inline constexpr Color kSurface = Color::Hex(0x1F2750);
inline constexpr Color kSurfaceRaised = Color::Hex(0x2A3366);
// White text reads on both sides at 4.5:1 or better.
inline constexpr Color kFirstSide = Color::Hex(0xD6373D);
inline constexpr Color kSecondSide = Color::Hex(0x3E63DD);
inline constexpr Color kText = Color::Hex(0xFFFFFF);
inline constexpr Color kTextMuted = Color::Hex(0xB9C0E4);
inline constexpr Color kTextDark = Color::Hex(0x141A33);
inline constexpr Color kApprove = Color::Hex(0x30A46C);
// Laid over a card that lost the vote: dark enough to read as "not this one", light enough to
// still read the text underneath.
inline constexpr Color kLoserShade = Color{8, 11, 26, 165};
// The same veil over the card the player picked: it still lost, but it is still theirs.
inline constexpr Color kPickedLoserShade = Color{8, 11, 26, 90};
inline constexpr Color kDim = Color{8, 11, 26, 205};
// Behind a waiting card: deep enough that the controls under it no longer read, so the card never
// seems to sit across a button.
inline constexpr Color kWaitDim = Color{8, 11, 26, 242};
// The waiting card, a little below the middle: wide and tall enough to hide the menu's Play button
// whole rather than leave its edge showing under the card.
inline constexpr Vec2 kWaitCardSize{520.0f, 300.0f};
// The bar along the top of the question screen, over the backdrop.
inline constexpr Color kBar = Color{10, 13, 30, 150};

inline constexpr float kCorner = 24.0f;
// The least a control measures across: 44 points on a 360-point phone.
inline constexpr float kTouchTarget = 88.0f;
inline constexpr float kMargin = 40.0f;

// Category cards take these in button order, round and round: one colour each for the shipped
// categories, every one holding white text at 4.5:1.
inline constexpr size_t kCategoryColorCount = 16;
Color CategoryColor(size_t index);

} // namespace style

// The engine's builders (MakeChild, AddImage, AddLabel, Band) under the scenes' own defaults.
SceneObject* MakeImage(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                       Color color, float cornerRadius = 0.0f, bool raycastTarget = false);
// A full-screen image that takes every press under it: a panel's backdrop, a dim, an overlay.
SceneObject* MakeBlocker(Engine& engine, SceneObject* parent, std::string name, Color color);
SceneObject* MakeSprite(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                        std::string sprite, bool preserveAspect = true);
// How a scene's text looks; it shrinks as far as 70 % to fit its box.
struct TextLook {
    float size = 32.0f;
    bool bold = false;
    Color color = style::kText;
};
Label* MakeLabel(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                 std::string text, const TextLook& look);
// An image that takes presses, with a Button (and the click sound); the caller binds it.
SceneObject* MakeButton(Engine& engine, SceneObject* parent, std::string name, const RectTransform& rect,
                        Color color, float cornerRadius = style::kCorner);

// Entry motion: scale 0.85 to 1 and alpha 0 to 1 over 0.3 s, easing out, after `delay` seconds.
// It also puts the offset back, so an entry undoes whatever clip ran before it.
ClipPtr PopInClip(double delay = 0.0);
inline constexpr const char* kPopIn = "PopIn";
// When a pop-in plays: each time its object is shown, or only when the caller plays it.
enum class PopInStart { WhenShown, WhenPlayed };
// Adds an Animation holding the pop-in as its default clip.
Animation* AddPopIn(SceneObject* object, PopInStart start, double delay = 0.0);

// A dim over the whole screen that takes every press, with a card saying "Loading" under a
// turning spinner (the card popping in each time it shows, if asked). Built hidden.
enum class WaitingCard { Still, PopsIn };
SceneObject* MakeWaitingPanel(Engine& engine, SceneObject* parent, std::string name, WaitingCard entry);

} // namespace pellmoor
