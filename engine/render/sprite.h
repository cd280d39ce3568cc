#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale from pixels to
// world units. Assets: "Sprites/cat" loads Sprites/cat.json, either a vector
// drawing of simple shapes rasterised once at load (see vector_shape.h) or a
// description of an image:
//
//     {"image": "Images/panel", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//      "border": [16, 16, 16, 16], "pixelsPerUnit": 100}
//
// ("image" is required: a PNG by resource path; the rest is optional), or
// else Sprites/cat.png, the whole image.

#include <memory>

#include "engine/content/asset.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    // The sprite's rectangle in the texture, in pixels, from the top left.
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};     // 0..1 across the rectangle, from the bottom left
    float pixelsPerUnit = 100;  // world size = pixel size / pixelsPerUnit
    // Nine-slice borders in pixels (left, bottom, right, top); zero: none.
    Vec4 border{};
};

// Components that show a sprite (world sprites, UI images) implement this, so
// that timeline sprite tracks can drive any of them.
class SpriteTarget {
  public:
    virtual ~SpriteTarget() = default;
    virtual const Asset<Sprite>& sprite() const = 0;
    // Copied into the target's own: a timeline that swaps sprites every few
    // frames reuses the room of the path it had.
    virtual void setSprite(const Asset<Sprite>& s) = 0;
};

}  // namespace engine
