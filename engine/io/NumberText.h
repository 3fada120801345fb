// Reading a decimal number from text the way std::from_chars does (no leading space, no plus sign,
// "." as the separator whatever the locale), for every toolchain the game builds with: some standard
// libraries still lack from_chars for floating point.
// Dependencies: the standard library.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellmoor {

struct NumberRead {
    double value = 0.0;
    std::size_t used = 0; // characters read; 0 when the text does not start with a number
};

// The longest number at the start of `text`: digits with an optional fraction and exponent, an
// optional leading minus, or "inf"/"infinity"/"nan" in any letter case.
NumberRead ReadDouble(std::string_view text);

} // namespace pellmoor
