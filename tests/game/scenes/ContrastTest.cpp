/*
 * Works out contrast ratios from 8-bit colours and fails when a listed text, or kText on a
 * category card, falls below its threshold. Channel values become luminances, and two luminances
 * become a ratio. Alpha plays no part in that, so a translucent veil must first be flattened with
 * Over.
 */
#include "game/scenes/SceneStyle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace pellmoor {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Channel(std::uint8_t value) {
    const double c = value / 255.0;
    // Values up to 10 take the straight branch, since 10 / 255 is about 0.039; from 11 on the
    // power curve applies.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(Color a, Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so argument order does not matter. Black on white gives 1.05
    // / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` laid over an opaque `bottom` with its own alpha.
Color Over(Color top, Color bottom) {
    const auto mix = [&](std::uint8_t t, std::uint8_t b) {
        // Black at alpha 128 over 255 gives 255 * 127 / 255 = 127.
        return static_cast<std::uint8_t>(std::lround((t * top.a + b * (255 - top.a)) / 255.0));
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
}

TEST(ContrastTest, EveryTextOfTheLookReadsAgainstWhatIsBehindIt) {
    using namespace style;
    struct Case {
        const char* where;
        Color text;
        Color behind;
        bool largeBold; // 3:1 is enough for large bold text
    };
    const Case cases[] = {
        {"a red card", kText, kFirstSide, false},
        {"a blue card", kText, kSecondSide, false},
        {"a veiled red card", kText, Over(kLoserShade, kFirstSide), false},
        {"a veiled blue card", kText, Over(kLoserShade, kSecondSide), false},
        {"the player's veiled red card", kText, Over(kPickedLoserShade, kFirstSide), false},
        {"the player's veiled blue card", kText, Over(kPickedLoserShade, kSecondSide), false},
        {"a white button", kTextDark, kText, false},
        {"a raised button", kText, kSurfaceRaised, false},
        {"a muted caption on a raised button", kTextMuted, kSurfaceRaised, false},
        {"a muted caption on a panel", kTextMuted, kSurface, false},
        {"a muted caption on the background", kTextMuted, kBackground, false},
        {"the top bar's prompt", kTextMuted, Over(kBar, kSurface), false},
    };
    for (const Case& c : cases) {
        EXPECT_GE(Contrast(c.text, c.behind), c.largeBold ? 3.0 : 4.5) << c.where;
    }
    std::set<std::tuple<int, int, int>> seen;
    for (size_t i = 0; i < kCategoryColorCount; ++i) {
        const Color card = CategoryColor(i);
        EXPECT_GE(Contrast(kText, card), 4.5) << "category card " << i;
        // The insert fails on a colour already seen. Alpha is left out, so cards differing only in
        // alpha count as repeats.
        EXPECT_TRUE(seen.insert({card.r, card.g, card.b}).second) << "category card " << i << " repeats";
    }
}

} // namespace
} // namespace pellmoor
