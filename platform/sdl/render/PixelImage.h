// A picture as plain RGBA bytes, for reading back what was drawn (tests, tools) without SDL types.
// Loading goes through SDL2_image, so it reads any PNG the screenshots write.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor::sdl {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, 4 bytes a pixel

    Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The PNG at `path`, or nothing when it cannot be read.
std::optional<PixelImage> LoadPng(const std::string& path);

} // namespace pellmoor::sdl
