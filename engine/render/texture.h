#pragma once
// Pixels in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows from
// the top. Loaded from PNG (stb_image) or made by code (vector shapes, glyph
// atlases). Backends upload or sample them as they need.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    // Bumped whenever the pixels change, so backends know to upload again.
    std::uint32_t revision = 0;

    Color pixel(int x, int y) const;
};

}  // namespace engine
