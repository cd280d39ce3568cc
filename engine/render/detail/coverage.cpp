/*
 * Turns filled outlines and thick polylines into per-pixel coverage, passed to the receiver in
 * bands of at most kBandRows rows. Both entry points first bound the shape, clip that rectangle to
 * the canvas and to the requested rows, and stop early if nothing remains. Fills clip their edges
 * to the rectangle once, then for each band clear the Accumulator with begin, add edges with line
 * and read rows with resolve, in that order. Strokes measure how far each pixel centre lies from
 * each nearby segment and keep the highest coverage found.
 */
#include "engine/render/detail/coverage.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Starts inside out, so that the first point sets all four sides; if no point is added, x0 stays
// above x1, which areaFor takes as empty.
struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

constexpr int kBandRows = kCoverageBandRows;

// The pixel rectangle touched by `b` grown by `pad`, clipped to the canvas.
struct Area {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

Area areaFor(Bounds b, float pad, int canvasWidth, int canvasHeight) {
    Area a;
    if (b.x0 > b.x1) return a;
    // Rounds outwards to whole pixels with an exclusive far side: x from 2.3 to 5.6 with pad 1
    // gives pixels 1 up to 7, a width of 6.
    a.x0 = std::max(0, static_cast<int>(std::floor(b.x0 - pad)));
    a.y0 = std::max(0, static_cast<int>(std::floor(b.y0 - pad)));
    int x1 = std::min(canvasWidth, static_cast<int>(std::ceil(b.x1 + pad)));
    int y1 = std::min(canvasHeight, static_cast<int>(std::ceil(b.y1 + pad)));
    if (x1 <= a.x0 || y1 <= a.y0) return Area{};
    a.width = x1 - a.x0;
    a.height = y1 - a.y0;
    return a;
}

struct Edge {
    Vec2 p0, p1;
};

// Signed-area accumulation over a band of rows: each edge adds, to the cells
// it crosses, the part of the cell's area to its right that it covers; a
// running sum along a row then gives the winding-weighted coverage of each
// pixel.
class Accumulator {
  public:
    // The two spare cells per row take the writes of an edge lying exactly at x = width, which go
    // to cells width and width + 1.
    explicit Accumulator(int width)
        : width_(width), stride_(static_cast<std::size_t>(width) + 2), cells_(stride_ * kBandRows, 0.0f) {}

    // Edges in area pixels whose x lies in [0, width]: the parts outside are
    // moved onto the nearer side, which winds the inside the same way.
    static void addClipped(Vec2 p0, Vec2 p1, float width, std::vector<Edge>& out) {
        for (float side : {0.0f, width}) {
            // The split point lies exactly on the side, so neither half is split there again and
            // the recursion ends. With width 10, an edge from (-4, 0) to (4, 8) splits at (0, 4);
            // its left half becomes a vertical edge at x = 0, which keeps the winding of those
            // rows. Dropping it would leave them unfilled.
            if ((p0.x < side) != (p1.x < side) && p0.x != side && p1.x != side) {
                float t = (side - p0.x) / (p1.x - p0.x);
                Vec2 mid{side, p0.y + (p1.y - p0.y) * t};
                addClipped(p0, mid, width, out);
                addClipped(mid, p1, width, out);
                return;
            }
        }
        // A horizontal edge covers no height, and line would divide by zero on it.
        if (p0.y == p1.y) return;
        p0.x = std::clamp(p0.x, 0.0f, width);
        p1.x = std::clamp(p1.x, 0.0f, width);
        out.push_back({p0, p1});
    }

    // Rows [top, top + rows) of the area, rows <= kBandRows.
    void begin(int top, int rows) {
        top_ = top;
        rows_ = rows;
        std::fill(cells_.begin(),
                  cells_.begin() + static_cast<std::ptrdiff_t>(stride_ * static_cast<std::size_t>(rows)), 0.0f);
    }

    void line(Vec2 p0, Vec2 p1) {
        float dir = 1;
        // Edges are walked downwards; dir keeps the original direction, which gives the sign of
        // the winding.
        if (p0.y > p1.y) {
            std::swap(p0, p1);
            dir = -1;
        }
        const float top = static_cast<float>(top_), bottom = static_cast<float>(top_ + rows_);
        if (p1.y <= top || p0.y >= bottom) return;
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        float ystart = p0.y;
        // Slides the start along the edge to the band's first row, so that no row above the band
        // is written.
        if (ystart < top) {
            x += (top - ystart) * dxdy;
            ystart = top;
        }
        const float yend = std::min(p1.y, bottom);
        const float maxX = static_cast<float>(width_);
        for (int y = static_cast<int>(std::floor(ystart)); static_cast<float>(y) < yend; ++y) {
            const float fy = static_cast<float>(y);
            float dy = std::min(fy + 1, yend) - std::max(fy, ystart);
            // Rounding can carry x slightly past a side, and the cell index would then leave the
            // row, hence the clamp.
            float xnext = std::clamp(x + dxdy * dy, 0.0f, maxX);
            float d = dy * dir;
            float x0 = std::min(x, xnext), x1 = std::max(x, xnext);
            float x0floor = std::floor(x0);
            int x0i = static_cast<int>(x0floor);
            float x1ceil = std::ceil(x1);
            int x1i = static_cast<int>(x1ceil);
            float* row = &cells_[stride_ * static_cast<std::size_t>(y - top_)];
            auto cell = [&](int i) -> float& { return row[static_cast<std::size_t>(i)]; };
            // The edge stays within one pixel column. Crossing a full row from x 2.25 to 2.75
            // gives xmf 0.5, so cells 2 and 3 each get 0.5 and the running sum reads 0.5, then 1
            // from there on.
            if (x1i <= x0i + 1) {
                float xmf = 0.5f * (x + xnext) - x0floor;
                cell(x0i) += d - d * xmf;
                cell(x0i + 1) += d * xmf;
            } else {
                // The edge crosses several columns: a0 and am are the triangles in the first and
                // last, and the columns between grow by s each. From x 0 to 3 over a full row the
                // cells get 1/6, 1/3, 1/3, 1/6, so the coverage reads 1/6, 1/2, 5/6, then 1. The
                // additions for a row must total d, or the error would smear over all pixels to
                // the right.
                float s = 1.0f / (x1 - x0);
                float x0f = x0 - x0floor;
                float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
                float x1f = x1 - x1ceil + 1;
                float am = 0.5f * s * x1f * x1f;
                cell(x0i) += d * a0;
                if (x1i == x0i + 2) {
                    cell(x0i + 1) += d * (1 - a0 - am);
                } else {
                    float a1 = s * (1.5f - x0f);
                    cell(x0i + 1) += d * (a1 - a0);
                    for (int xi = x0i + 2; xi < x1i - 1; ++xi) cell(xi) += d * s;
                    float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
                    cell(x1i - 1) += d * (1 - a2 - am);
                }
                cell(x1i) += d * am;
            }
            x = xnext;
        }
    }

    // Row `r` of the band as coverage.
    void resolve(int r, float* out) const {
        const float* row = &cells_[stride_ * static_cast<std::size_t>(r)];
        float sum = 0;
        for (int x = 0; x < width_; ++x) {
            sum += row[x];
            // The absolute value fills either orientation alike, and the limit keeps overlapping
            // contours at full coverage.
            out[x] = std::min(1.0f, std::fabs(sum));
        }
    }

  private:
    int width_;
    std::size_t stride_;
    std::vector<float> cells_;
    int top_ = 0, rows_ = 0;
};

float squaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.dot(ab);
    // A segment of no length is treated as a point, which is how a one-point line becomes a round
    // dot.
    float t = len2 > 0 ? std::clamp(ap.dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 d = ap - ab * t;
    return d.dot(d);
}

}  // namespace

void fillCoverage(const std::vector<Contour>& contours, int canvasWidth, int canvasHeight, CoverageRows& out,
                  int rowTop, int rowBottom) {
    Bounds b;
    for (const auto& c : contours)
        for (Vec2 p : c) b.add(p);
    const Area a = areaFor(b, 1, canvasWidth, canvasHeight);
    if (a.empty()) return;
    const int first = std::max(a.y0, rowTop), end = std::min(a.y0 + a.height, rowBottom);
    if (first >= end) return;
    const Vec2 origin{static_cast<float>(a.x0), static_cast<float>(a.y0)};
    std::vector<Edge> edges;
    for (const auto& c : contours) {
        // Fewer than three points enclose no area, though they have already widened the bounds.
        if (c.size() < 3) continue;
        for (std::size_t i = 0; i < c.size(); ++i)
            Accumulator::addClipped(c[i] - origin, c[(i + 1) % c.size()] - origin, static_cast<float>(a.width), edges);
    }
    Accumulator acc(a.width);
    std::vector<float> row(static_cast<std::size_t>(a.width));
    // Bands on the canvas's grid of rows, clipped to the shape's area.
    for (int bandTop = first - first % kBandRows; bandTop < end; bandTop += kBandRows) {
        // The first band may start partway through its grid cell: with the area and first at row
        // 40, bandTop is 32, top is 0 and at most 24 rows follow.
        const int top = std::max(bandTop, first) - a.y0;  // in area rows
        const int rows = std::min(bandTop + kBandRows, end) - a.y0 - top;
        const float bandTopF = static_cast<float>(top), bandBottomF = static_cast<float>(top + rows);
        acc.begin(top, rows);
        bool touched = false;
        for (const Edge& e : edges) {
            if (std::max(e.p0.y, e.p1.y) <= bandTopF || std::min(e.p0.y, e.p1.y) >= bandBottomF) continue;
            acc.line(e.p0, e.p1);
            touched = true;
        }
        if (!touched) continue;  // no edge crosses it: wholly inside or outside, and the winding cancels
        for (int r = 0; r < rows; ++r) {
            acc.resolve(r, row.data());
            out.row(a.y0 + top + r, a.x0, a.width, row.data());
        }
    }
}

void strokeCoverage(const std::vector<Contour>& lines, bool closed, float width, int canvasWidth, int canvasHeight,
                    CoverageRows& out, int rowTop, int rowBottom) {
    const float r = std::max(width, 0.0f) * 0.5f;
    Bounds b;
    for (const auto& c : lines)
        for (Vec2 p : c) b.add(p);
    Area area = areaFor(b, r + 1, canvasWidth, canvasHeight);
    if (area.empty() || r <= 0) return;
    const int first = std::max(area.y0, rowTop), end = std::min(area.y0 + area.height, rowBottom);
    if (first >= end) return;
    struct Segment {
        Vec2 a, c;
        int x0, x1, y0, y1;  // the pixels it can reach, inside the area
    };
    std::vector<Segment> segments;
    // The box reaches r + 1 around the segment, enough for the soft rim that ends at r + 0.5; it
    // is held in canvas pixels, not area pixels.
    auto segment = [&](Vec2 a, Vec2 c) {
        Segment s{a,
                  c,
                  std::max(area.x0, static_cast<int>(std::floor(std::min(a.x, c.x) - r - 1))),
                  std::min(area.x0 + area.width, static_cast<int>(std::ceil(std::max(a.x, c.x) + r + 1))),
                  std::max(area.y0, static_cast<int>(std::floor(std::min(a.y, c.y) - r - 1))),
                  std::min(area.y0 + area.height, static_cast<int>(std::ceil(std::max(a.y, c.y) + r + 1)))};
        if (s.x0 < s.x1 && s.y0 < s.y1) segments.push_back(s);
    };
    for (const auto& c : lines) {
        if (c.empty()) continue;
        if (c.size() == 1) segment(c[0], c[0]);
        for (std::size_t i = 0; i + 1 < c.size(); ++i) segment(c[i], c[i + 1]);
        // With two points the closing segment would only retrace the line already added.
        if (closed && c.size() > 2) segment(c.back(), c.front());
    }
    const auto stride = static_cast<std::size_t>(area.width);
    const float outer2 = (r + 0.5f) * (r + 0.5f);
    // Full coverage within r - 0.5, none from r + 0.5 on: for r = 2 a pixel centre at distance 2
    // gets 0.5. Lines up to one pixel thick have no full core, and -1 sends each of their pixels
    // to the root.
    const float inner2 = r > 0.5f ? (r - 0.5f) * (r - 0.5f) : -1.0f;
    std::vector<float> band(stride * kBandRows);
    // Bands may start at any row here, as each pixel is measured on its own and does not depend on
    // where the band begins.
    for (int top = first; top < end; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, end);
        std::fill(band.begin(),
                  band.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(bottom - top)), 0.0f);
        bool touched = false;
        for (const Segment& s : segments) {
            const int y0 = std::max(s.y0, top), y1 = std::min(s.y1, bottom);
            for (int y = y0; y < y1; ++y) {
                float* row = &band[static_cast<std::size_t>(y - top) * stride];
                for (int x = s.x0; x < s.x1; ++x) {
                    float& o = row[x - area.x0];
                    if (o >= 1) continue;
                    // Squared distances first: only pixels on the rim need the root.
                    const float d2 = squaredDistanceToSegment(
                        {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, s.a, s.c);
                    if (d2 >= outer2) continue;
                    const float cov = d2 <= inner2 ? 1.0f : std::clamp(r + 0.5f - std::sqrt(d2), 0.0f, 1.0f);
                    // Takes the maximum, not the sum, so that joints where segments overlap do not
                    // come out heavier than the rest of the line.
                    o = std::max(o, cov);
                }
                touched = true;
            }
        }
        if (!touched) continue;
        for (int y = top; y < bottom; ++y)
            out.row(y, area.x0, area.width, &band[static_cast<std::size_t>(y - top) * stride]);
    }
}

}  // namespace engine::detail
