#pragma once
// Pixels in memory, rows from the top, in one of two formats: 8-bit RGBA with
// straight (not premultiplied) alpha, or 8-bit coverage alone (A8), which
// reads as white with that alpha and takes a quarter of the room (glyph pages,
// particle dots). Loaded from PNG (stb_image) or made by code (vector shapes,
// glyph atlases). Backends upload or sample them as they need.
//
// Asset: "Images/wall" loads Images/wall.png.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/math.h"

namespace engine {

namespace detail {
std::uint64_t newTextureUid();
}

enum class PixelFormat : std::uint8_t {
    RGBA8,  // 4 bytes a pixel: R, G, B, A
    A8,     // 1 byte a pixel: alpha of white
};
inline constexpr int bytesPerPixel(PixelFormat f) {
    return f == PixelFormat::A8 ? 1 : 4;
}

struct Texture {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8;
    std::vector<std::uint8_t> rgba;  // the pixels: width * height * bytesPerPixel(format) bytes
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
    // Bytes the pixels need for the size and format.
    std::size_t byteCount() const;
    // Whether `rgba` holds every pixel (false for an empty texture).
    bool hasPixels() const { return width > 0 && height > 0 && rgba.size() >= byteCount(); }
    // A texture of the given size, every pixel `fill`.
    static Texture filled(int width, int height, Color fill = {0, 0, 0, 0});
    // An A8 texture of the given size, transparent all over.
    static Texture coverage(int width, int height);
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
