// The game's sounds, composed in code: the looping menu-and-play track, the screen-transition
// whoosh, the button click and three event sounds. `pellmoor-synth` writes them into content/audio,
// where the game loads them by name; the files are committed, so building the game needs no
// synthesis, and a test checks that the committed files are still what this code writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellmoor::synth {

struct GameSound {
    std::string name; // the clip name the game asks for; the file is <name>.wav
    std::vector<std::int16_t> samples;
};

// 16 bars at 120 beats a minute, 32 seconds, made to loop without a seam.
GameSound MainTrack();
GameSound Transition();
GameSound Click();
// The vote reveal: a short rising chime.
GameSound Reveal();
// The category cards popping in.
GameSound Pop();
// The main menu's entrance: a soft glittering rise.
GameSound Shimmer();

std::vector<GameSound> AllGameSounds();

} // namespace pellmoor::synth
