// Pictures made in memory for the download tests: real PNGs (stored, uncompressed deflate, so no
// image library is needed to make them) and bodies that only claim a size.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>

namespace pellmoor::test {

// A decodable RGBA PNG filled with one colour.
std::string PngBytes(int width, int height, Color fill);
// The signature and a header claiming this size, and nothing after: enough for the probe only.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height);

} // namespace pellmoor::test
