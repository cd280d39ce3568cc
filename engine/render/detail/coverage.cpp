#include "engine/render/detail/coverage.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// The pixel rectangle touched by `b` grown by `pad`, clipped to the canvas.
Mask maskFor(Bounds b, float pad, int canvasWidth, int canvasHeight) {
    Mask m;
    if (b.x0 > b.x1) return m;
    m.x0 = std::max(0, static_cast<int>(std::floor(b.x0 - pad)));
    m.y0 = std::max(0, static_cast<int>(std::floor(b.y0 - pad)));
    int x1 = std::min(canvasWidth, static_cast<int>(std::ceil(b.x1 + pad)));
    int y1 = std::min(canvasHeight, static_cast<int>(std::ceil(b.y1 + pad)));
    if (x1 <= m.x0 || y1 <= m.y0) return Mask{};
    m.width = x1 - m.x0;
    m.height = y1 - m.y0;
    m.coverage.assign(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height), 0.0f);
    return m;
}

// Signed-area accumulation: each edge adds, to the cells it crosses, the part
// of the cell's area to its right that it covers; a running sum along a row
// then gives the winding-weighted coverage of each pixel.
class Accumulator {
public:
    Accumulator(int width, int height)
        : width_(width), height_(height), stride_(static_cast<std::size_t>(width) + 2),
          cells_(stride_ * static_cast<std::size_t>(height), 0.0f) {}

    // An edge in mask pixels; x may lie outside [0, width].
    void edge(Vec2 p0, Vec2 p1) {
        const float w = static_cast<float>(width_);
        // Split at the left and right sides: the parts outside become
        // vertical edges on the side, which wind the inside the same way.
        for (float side : {0.0f, w}) {
            if ((p0.x < side) != (p1.x < side) && p0.x != side && p1.x != side) {
                float t = (side - p0.x) / (p1.x - p0.x);
                Vec2 mid{side, p0.y + (p1.y - p0.y) * t};
                edge(p0, mid);
                edge(mid, p1);
                return;
            }
        }
        p0.x = std::clamp(p0.x, 0.0f, w);
        p1.x = std::clamp(p1.x, 0.0f, w);
        line(p0, p1);
    }

    void resolve(Mask& m) const {
        for (int y = 0; y < height_; ++y) {
            const float* row = &cells_[stride_ * static_cast<std::size_t>(y)];
            float* out = &m.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
            float sum = 0;
            for (int x = 0; x < width_; ++x) {
                sum += row[x];
                out[x] = std::min(1.0f, std::fabs(sum));
            }
        }
    }

private:
    void line(Vec2 p0, Vec2 p1) {
        if (p0.y == p1.y) return;
        float dir = 1;
        if (p0.y > p1.y) {
            std::swap(p0, p1);
            dir = -1;
        }
        const float h = static_cast<float>(height_);
        if (p1.y <= 0 || p0.y >= h) return;
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        float ystart = p0.y;
        if (ystart < 0) {
            x -= ystart * dxdy;
            ystart = 0;
        }
        const float yend = std::min(p1.y, h);
        const float maxX = static_cast<float>(width_);
        for (int y = static_cast<int>(std::floor(ystart)); static_cast<float>(y) < yend; ++y) {
            const float fy = static_cast<float>(y);
            float dy = std::min(fy + 1, yend) - std::max(fy, ystart);
            float xnext = std::clamp(x + dxdy * dy, 0.0f, maxX);
            float d = dy * dir;
            float x0 = std::min(x, xnext), x1 = std::max(x, xnext);
            float x0floor = std::floor(x0);
            int x0i = static_cast<int>(x0floor);
            float x1ceil = std::ceil(x1);
            int x1i = static_cast<int>(x1ceil);
            float* row = &cells_[stride_ * static_cast<std::size_t>(y)];
            auto cell = [&](int i) -> float& { return row[static_cast<std::size_t>(i)]; };
            if (x1i <= x0i + 1) {
                float xmf = 0.5f * (x + xnext) - x0floor;
                cell(x0i) += d - d * xmf;
                cell(x0i + 1) += d * xmf;
            } else {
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

    int width_, height_;
    std::size_t stride_;
    std::vector<float> cells_;
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.dot(ab);
    float t = len2 > 0 ? std::clamp(ap.dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).length();
}

}  // namespace

Mask fillCoverage(const std::vector<Contour>& contours, int canvasWidth, int canvasHeight) {
    Bounds b;
    for (const auto& c : contours)
        for (Vec2 p : c) b.add(p);
    Mask m = maskFor(b, 1, canvasWidth, canvasHeight);
    if (m.empty()) return m;
    Accumulator acc(m.width, m.height);
    const Vec2 origin{static_cast<float>(m.x0), static_cast<float>(m.y0)};
    for (const auto& c : contours) {
        if (c.size() < 3) continue;
        for (std::size_t i = 0; i < c.size(); ++i) acc.edge(c[i] - origin, c[(i + 1) % c.size()] - origin);
    }
    acc.resolve(m);
    return m;
}

Mask strokeCoverage(const std::vector<Contour>& lines, bool closed, float width, int canvasWidth, int canvasHeight) {
    const float r = std::max(width, 0.0f) * 0.5f;
    Bounds b;
    for (const auto& c : lines)
        for (Vec2 p : c) b.add(p);
    Mask m = maskFor(b, r + 1, canvasWidth, canvasHeight);
    if (m.empty() || r <= 0) return Mask{};
    auto segment = [&](Vec2 a, Vec2 c) {
        int x0 = std::max(m.x0, static_cast<int>(std::floor(std::min(a.x, c.x) - r - 1)));
        int x1 = std::min(m.x0 + m.width, static_cast<int>(std::ceil(std::max(a.x, c.x) + r + 1)));
        int y0 = std::max(m.y0, static_cast<int>(std::floor(std::min(a.y, c.y) - r - 1)));
        int y1 = std::min(m.y0 + m.height, static_cast<int>(std::ceil(std::max(a.y, c.y) + r + 1)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float d = distanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, c);
                float cov = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                float& out = m.coverage[static_cast<std::size_t>(y - m.y0) * static_cast<std::size_t>(m.width) +
                                        static_cast<std::size_t>(x - m.x0)];
                out = std::max(out, cov);
            }
    };
    for (const auto& c : lines) {
        if (c.empty()) continue;
        if (c.size() == 1) segment(c[0], c[0]);
        for (std::size_t i = 0; i + 1 < c.size(); ++i) segment(c[i], c[i + 1]);
        if (closed && c.size() > 2) segment(c.back(), c.front());
    }
    return m;
}

}  // namespace engine::detail
