#pragma once
// What a UI graphic draws: triangles in its rectangle's local space (canvas
// units, y up), in runs that share a texture. The canvas places them on the
// screen.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct UIVertex {
    Vec2 position;  // local space, y up
    Vec2 uv;        // 0..1 across the texture, v down
    Color color;
};

class UIMesh {
  public:
    struct Run {
        const Texture* texture;  // null: plain colour
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;  // three per triangle
    };

    void clear();
    // Later triangles use this texture (null: none).
    void setTexture(const Texture* texture) { texture_ = texture; }
    void addTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
    // a, b, c, d in order around the quad.
    void addQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d);
    // Room for this many more quads, kept by clear().
    void reserveQuads(std::size_t quads) { vertices_.reserve(vertices_.size() + 6 * quads); }

    // Screen pixels per canvas unit where the mesh is shown (the canvas's
    // scale factor), for graphics that make images for it (text). Kept by clear().
    float pixelScale() const { return pixelScale_; }
    void setPixelScale(float scale) { pixelScale_ = scale; }

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    std::size_t triangleCount() const { return vertices_.size() / 3; }
    bool empty() const { return vertices_.empty(); }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<Run> runs_;
    const Texture* texture_ = nullptr;
    float pixelScale_ = 1;
};

}  // namespace engine
