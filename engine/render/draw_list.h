#pragma once
// What producers (cameras drawing sprites and particles, canvases drawing UI
// and text) hand to a render backend: textured, coloured triangles in screen
// pixels (origin at the top left, y down), in drawing order, in batches that
// share a texture and a clip rectangle. Every backend draws exactly this, so
// the window, the offscreen surface and the browser show the same frame.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct DrawVertex {
    Vec2 position;  // pixels, y down
    Vec2 uv;        // 0..1 across the texture, v down
    Color color;    // multiplies the texture (or is the colour when untextured)
};

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;  // width 0: no clipping
    bool operator==(const ClipRect&) const = default;
};

struct DrawBatch {
    const Texture* texture = nullptr;  // null: plain colour
    ClipRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList {
  public:
    void clear();
    // Subsequent triangles use this texture (null: none) and clip.
    void setTexture(const Texture* texture);
    void setClip(ClipRect clip);
    ClipRect clip() const { return clip_; }
    // A quad p0..p3 (in order around it) with its texture coordinates.
    void addQuad(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const DrawVertex& v3);
    void addTriangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2);
    // An axis-aligned rectangle in pixels with uv 0..1 (or a sub-rectangle).
    void addRect(float x, float y, float w, float h, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

  private:
    DrawBatch& current();
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    const Texture* texture_ = nullptr;
    ClipRect clip_;
};

}  // namespace engine
