#pragma once
// Draws a draw list exactly, in software, into a texture: textured and
// coloured triangles with bilinear sampling (clamped at the texture's edges),
// alpha blending ("over", premultiplied inside) and clip rectangles. The
// offscreen backend and screenshots use it; its pixels are the same on every
// run, so tests compare them.
//
// Pixel centres sit at (x + 0.5, y + 0.5). A pixel is drawn when its centre
// is inside a triangle; centres on an edge belong to the triangle on the
// edge's top or left side only, so triangles that share an edge (the two
// halves of a quad) never draw a pixel twice.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

class SoftwareRasterizer {
  public:
    // Fills `target` with `clear`, then draws `list` over it. The target keeps
    // its size and becomes RGBA8; its revision is bumped. Textures of either
    // format are sampled (A8 as white with its alpha).
    void draw(const DrawList& list, Color clear, Texture& target);
    // Large surfaces are drawn in bands of rows on several threads, joined
    // before draw() returns; the pixels are the same whatever the count.
    // 0 (the default): one per processor, up to 8; 1: the calling thread only.
    void setThreadCount(int count);

  private:
    // A texture ready to sample: premultiplied, with a border of one texel
    // copied from its edges, so that filtering near the edges needs no clamping.
    struct Source {
        std::uint64_t uid = 0;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        std::vector<std::uint32_t> padded;  // (width + 2) x (height + 2)
        std::uint64_t lastUsed = 0;
    };
    const Source* source(const Texture& texture);
    int bandCount(int width, int height) const;

    std::unordered_map<const Texture*, Source> sources_;
    std::uint64_t frame_ = 0;
    int threads_ = 0;
};

}  // namespace engine
