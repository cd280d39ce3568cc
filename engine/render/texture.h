#pragma once
// Pixels in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows from
// the top. Loaded from PNG (stb_image) or made by code (vector shapes, glyph
// atlases). Backends upload or sample them as they need.
//
// Asset: "Images/wall" loads Images/wall.png.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

namespace detail {
std::uint64_t newTextureUid();
}

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    // Bumped whenever the pixels change, so backends know to upload again.
    std::uint32_t revision = 0;
    // Unique per texture made, so that a backend's cache (keyed by address)
    // never mistakes a new texture at a freed one's address for the old one.
    std::uint64_t uid = detail::newTextureUid();

    // Makes the same pixels again into the texture; true when it could. Set
    // on textures that never change once made (drawn sprites), so that a
    // backend holding a copy of its own may let these pixels go (see
    // letPixelsGo). Without it the pixels always stay.
    std::function<bool(Texture&)> remake;

    // The pixel at (x, y) from the top left; transparent black outside.
    Color pixel(int x, int y) const;
    // A texture of the given size, every pixel `fill`.
    static Texture filled(int width, int height, Color fill = {0, 0, 0, 0});
};

// For backends that keep their own copy of a texture (a GPU's): lets the
// pixels in memory go once the copy is made, if the texture can make them
// again; true when they went. The texture keeps its size, uid and revision.
bool letPixelsGo(const Texture& texture);
// Makes the pixels of a texture whose pixels went again (to upload it after
// the backend lost its copy); true when they are there. A texture that
// cannot make them again stays without, with one warning in the log.
bool restorePixels(const Texture& texture);

// 0..1 to 0..255, rounded; out-of-range values are clamped.
std::uint8_t toByte(float channel);

}  // namespace engine
