/*
 * Paints a list of fills and strokes into an RGBA texture, band by band from the top. The
 * constructor drops operations that can paint nothing and adds up the work; paint() then takes the
 * operations of each band in order, so later ones land over earlier ones. paintOp() first sets the
 * current paint through use(), then passes the painter to the coverage code, which hands rows back
 * through row() for blending. nextRow_ and nextOp_ hold the place between slices, and the work
 * counts as finished only after the edge colours have been spread.
 */
#include "engine/render/detail/drawing_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/detail/texture_ops.h"

namespace engine::detail {

namespace {

float unit(std::uint8_t v) {
    return static_cast<float>(v) * (1.0f / 255.0f);
}
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}  // v in 0..1
Color clamped(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Projects p onto the line between the gradient's ends and blends the two colours around that
// place. With three colours and t = 0.75, f is 1.5, so the result lies halfway between the second
// and third. At t = 1 the index is held at 1 and u becomes 1, which gives the last colour without
// reading past it.
Color sample(const Gradient& g, Vec2 p) {
    Vec2 d = g.to - g.from;
    float len2 = d.dot(d);
    float t = len2 > 0 ? std::clamp((p - g.from).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
    if (g.colors.size() == 1) return g.colors[0];
    float f = t * static_cast<float>(g.colors.size() - 1);
    std::size_t i = std::min(static_cast<std::size_t>(f), g.colors.size() - 2);
    float u = f - static_cast<float>(i);
    const Color &c0 = g.colors[i], &c1 = g.colors[i + 1];
    return {lerp(c0.r, c1.r, u), lerp(c0.g, c1.g, u), lerp(c0.b, c1.b, u), lerp(c0.a, c1.a, u)};
}

}  // namespace

DrawingPainter::DrawingPainter(int width, int height, std::vector<PaintOp> ops) : width_(width), height_(height) {
    ops_.reserve(ops.size());
    for (PaintOp& op : ops) {
        if (!op.paint.present || op.opacity <= 0) continue;
        // An operation without points leaves these bounds crossed, and is dropped below.
        float top = 1e30f, bottom = -1e30f;
        for (const Contour& c : op.contours)
            for (Vec2 p : c) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        if (top > bottom) continue;
        const float reach = op.kind == PaintOp::Kind::Stroke ? op.width * 0.5f + 2 : 2;
        ops_.push_back({std::move(op), top - reach, bottom + reach});
    }
    // The bands and the overlap test must match those of paint(), or the total would not agree
    // with the work it counts.
    for (int top = 0; top < height_; top += kCoverageBandRows) {
        const int bottom = std::min(height_, top + kCoverageBandRows);
        for (const Prepared& p : ops_)
            if (p.bottom > static_cast<float>(top) && p.top < static_cast<float>(bottom))
                totalWork_ += std::max<std::size_t>(cost(p, top, bottom), 1);
    }
}

float DrawingPainter::progress() const {
    if (finished()) return 1.0f;
    // Only whole bands count, and the last 0.05 is kept for the edge colours: row 50 of 100 gives
    // 0.475.
    return height_ > 0 ? 0.95f * std::min(1.0f, static_cast<float>(nextRow_) / static_cast<float>(height_)) : 0.95f;
}

// What painting an operation over rows [top, bottom) costs, in pixels
// looked at: its width for a fill; each segment's box for a stroke, whose
// coverage is worked out segment by segment.
std::size_t DrawingPainter::cost(const Prepared& p, int top, int bottom) const {
    const auto rows = static_cast<std::size_t>(std::max(bottom - top, 0));
    if (p.op.kind == PaintOp::Kind::Fill) return static_cast<std::size_t>(width_) * rows;
    // A width below zero paints nothing; it must not turn into a huge count.
    const float reach = std::max(p.op.width, 0.0f) * 0.5f + 1;
    std::size_t total = 0;
    for (const Contour& c : p.op.contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            // The closing segment is counted for open strokes too, so the cost is an estimate.
            const Vec2 a = c[i], b = c[(i + 1) % c.size()];
            if (std::max(a.y, b.y) + reach < static_cast<float>(top) ||
                std::min(a.y, b.y) - reach > static_cast<float>(bottom))
                continue;
            // The box is clipped to the texture: points far outside it cost no more than its width.
            const float span =
                std::min(std::fabs(a.x - b.x) + 2 * reach + 1, static_cast<float>(width_) + 2 * reach + 1);
            // A segment from x = 10 to 30 with width 4 has a reach of 3 and a span of 27, so 16
            // rows cost 432.
            total += static_cast<std::size_t>(span) * rows;
        }
    return total;
}

bool DrawingPainter::paint(std::size_t work) {
    if (finished()) return true;
    if (texture_.rgba.empty()) texture_ = Texture::filled(width_, height_);
    std::size_t done = 0;
    // A band of a busy drawing can be milliseconds of work: a slice may end
    // between two operations of a band, the next one goes on from there.
    while (nextRow_ < height_ && (done == 0 || done < work)) {
        const int top = nextRow_, bottom = std::min(height_, top + kCoverageBandRows);
        while (nextOp_ < ops_.size() && (done == 0 || done < work)) {
            // The index moves on before painting, so the next slice starts behind this operation.
            const Prepared& p = ops_[nextOp_++];
            if (p.bottom <= static_cast<float>(top) || p.top >= static_cast<float>(bottom)) continue;
            done += std::max<std::size_t>(cost(p, top, bottom), 1);
            paintOp(p, top, bottom);
        }
        if (nextOp_ < ops_.size()) break;
        nextOp_ = 0;
        nextRow_ = bottom;
        // An empty band still counts as 1, which also leaves the edge colours to a later call.
        done = std::max<std::size_t>(done, 1);
    }
    // The edge colours are a slice of their own, after the last row.
    if (nextRow_ >= height_ && !bled_ && done == 0) {
        bleedEdgeColors(texture_);
        bled_ = true;
    }
    return finished();
}

// The largest work value paints all remaining rows in one call and the edge colours in the next.
// The texture is moved out, so call this once, at the end.
Texture DrawingPainter::finish() {
    while (!finished()) paint(static_cast<std::size_t>(-1));
    texture_.revision = 1;
    return std::move(texture_);
}

void DrawingPainter::paintOp(const Prepared& p, int top, int bottom) {
    const int w = texture_.width, h = texture_.height;
    use(p);
    if (p.op.kind == PaintOp::Kind::Fill)
        fillCoverage(p.op.contours, w, h, *this, top, bottom);
    else
        strokeCoverage(p.op.contours, p.op.closed, p.op.width, w, h, *this, top, bottom);
}

void DrawingPainter::use(const Prepared& p) {
    // The pointer leads into ops_, which must not change while rows arrive.
    paint_ = &p.op.paint;
    opacity_ = p.op.opacity;
    if (!paint_->isGradient) {
        color_ = clamped(paint_->color);
        solid_ = {byte(color_.r), byte(color_.g), byte(color_.b)};
    }
}

void DrawingPainter::row(int y, int x0, int count, const float* coverage) {
    std::uint8_t* px = &texture_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture_.width) +
                                       static_cast<std::size_t>(x0)) *
                                      4];
    if (!paint_->isGradient) {
        for (int i = 0; i < count; ++i, px += 4) {
            const float cov = coverage[i] * opacity_;
            if (cov > 0) blend(px, cov * color_.a);
        }
        return;
    }
    // Gradients are sampled at pixel centres, hence the half pixel.
    const Vec2 centre{static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f};
    for (int i = 0; i < count; ++i, px += 4) {
        const float cov = coverage[i] * opacity_;
        if (cov <= 0) continue;
        color_ = clamped(sample(paint_->gradient, {centre.x + static_cast<float>(i), centre.y}));
        solid_ = {byte(color_.r), byte(color_.g), byte(color_.b)};
        blend(px, cov * color_.a);
    }
}

// `a` of the paint over what is there, in straight alpha.
void DrawingPainter::blend(std::uint8_t* px, float a) const {
    if (a >= 1) {
        px[0] = solid_.r;
        px[1] = solid_.g;
        px[2] = solid_.b;
        px[3] = 255;
        return;
    }
    // Painting a = 0.5 over a stored alpha of 51 (0.2) gives keep = 0.1 and alpha = 0.6, stored as
    // 153. The colours are weighted 0.5 to 0.1 and divided by 0.6, since straight alpha stores
    // them unweighted.
    const float keep = (1 - a) * unit(px[3]);
    const float alpha = a + keep;
    if (alpha <= 0) return;
    const float inv = 1 / alpha;
    px[0] = byte((color_.r * a + unit(px[0]) * keep) * inv);
    px[1] = byte((color_.g * a + unit(px[1]) * keep) * inv);
    px[2] = byte((color_.b * a + unit(px[2]) * keep) * inv);
    px[3] = byte(alpha);
}

}  // namespace engine::detail
