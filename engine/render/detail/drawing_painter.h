#pragma once
// Internal: what a drawing paints, once read and checked (filled outlines
// and stroked lines in texture pixels, in painting order), and the painter
// that paints it into the texture's 8-bit pixels a band of rows at a time,
// so that a large drawing can be painted over several frames. The result is
// the same however the work is cut: bands always start at the same rows.

#include <cstddef>
#include <vector>

#include "engine/render/detail/coverage.h"
#include "engine/render/texture.h"

namespace engine::detail {

struct Gradient {
    Vec2 from, to;  // in texture pixels
    std::vector<Color> colors;
};

struct Paint {
    bool present = false;
    Color color;
    bool isGradient = false;
    Gradient gradient;
};

struct PaintOp {
    enum class Kind { Fill, Stroke };
    Kind kind = Kind::Fill;
    std::vector<Contour> contours;  // texture pixels
    bool closed = true;             // strokes: back to the first point
    float width = 0;                // strokes, in pixels
    Paint paint;
    float opacity = 1;
};

class DrawingPainter final : public CoverageRows {
  public:
    // Reads the operations; the texture is made by the first paint().
    DrawingPainter(int width, int height, std::vector<PaintOp> ops);

    // The pixels of shapes the whole drawing looks at, in the units of
    // paint(): known before painting, from the operations alone.
    std::size_t totalWork() const { return totalWork_; }

    // Paints bands of rows, an operation at a time, until about `work`
    // pixels of shapes are looked at (at least one operation), or, once
    // every row is painted, the edge colours (bleedEdgeColors); returns
    // whether all is done.
    bool paint(std::size_t work);
    bool finished() const { return bled_; }
    // 0..1: the part done so far.
    float progress() const;
    // The texture, every row painted (what is left is painted now).
    Texture finish();

    void row(int y, int x0, int count, const float* coverage) override;

  private:
    struct Bytes {
        std::uint8_t r, g, b;
    };
    struct Prepared {
        PaintOp op;
        float top, bottom;  // the rows it can touch
    };
    std::size_t cost(const Prepared& p, int top, int bottom) const;
    void paintOp(const Prepared& p, int top, int bottom);
    void use(const Prepared& p);
    void blend(std::uint8_t* px, float a) const;

    int width_ = 0, height_ = 0;
    Texture texture_;  // empty until the first paint()
    std::vector<Prepared> ops_;
    std::size_t totalWork_ = 0;
    int nextRow_ = 0;
    std::size_t nextOp_ = 0;  // in the band from nextRow_
    bool bled_ = false;
    // The operation being painted.
    const Paint* paint_ = nullptr;
    float opacity_ = 1;
    Color color_;
    Bytes solid_{};
};

}  // namespace engine::detail
