#include "engine/render/detail/world_quad.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
struct ClipPoint {
    float x, y, w, z = 0;
};

// Mat4::transform of (p, 1), term for term, written out so that it inlines.
ClipPoint toClip(const Mat4& m, Vec3 p) {
    auto row = [&](int r) { return m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3) * 1.0f; };
    return {row(0), row(1), row(3), row(2)};
}

DrawVertex vertex(const ScreenProjection& proj, const ClipPoint& c, Vec2 uv, Color color) {
    return {proj.toPixels(c.x / c.w, c.y / c.w), uv, color};
}

// The error of mapping a cell affinely grows with how much farther its far
// side is than its near side, so cells are spaced to keep that ratio the
// same across each: small cells near the camera, large ones far away.
constexpr int kMaxCells = 16;
constexpr float kCellRatio = 1.06f;

// Along one axis of the quad, given the clip w at both ends of its two edges
// along that axis (a0 to a1, b0 to b1): the edge whose distance changes the
// most, as its near and far w.
std::pair<float, float> steeperEdge(float a0, float a1, float b0, float b1) {
    auto ratio = [](float x, float y) { return std::max(x, y) / std::min(x, y); };
    return ratio(b0, b1) > ratio(a0, a1) ? std::pair{b0, b1} : std::pair{a0, a1};
}

int cellsFor(float a0, float a1, float b0, float b1) {
    auto [w0, w1] = steeperEdge(a0, a1, b0, b1);
    const float r = std::max(w0, w1) / std::min(w0, w1);
    return std::clamp(static_cast<int>(std::ceil(std::log(r) / std::log(kCellRatio))), 1, kMaxCells);
}

// `n` cells' grid lines 0..1 along one axis, spaced so that w grows by the
// same factor across each cell of the steeper edge. On a plane w is linear
// along a line: at a fraction f of the edge it is w0 + (w1 - w0) f.
void gridLines(float a0, float a1, float b0, float b1, int n, float (&out)[kMaxCells + 1]) {
    auto [w0, w1] = steeperEdge(a0, a1, b0, b1);
    const bool even = std::max(w0, w1) / std::min(w0, w1) < 1.0001f;
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        out[i] = even ? f : (w0 * std::pow(w1 / w0, f) - w0) / (w1 - w0);
    }
    out[0] = 0;
    out[n] = 1;
}
}  // namespace

void drawWorldQuad(DrawList& list, const ScreenProjection& proj, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                   Color color) {
    const Mat4& m = proj.worldToClip;
    if (!proj.perspective) {
        // The matrix is affine, so w is 1 at every corner: the clip point
        // needs no divide and no w row.
        float x[4], y[4], z[4];
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = corners[i];
            x[i] = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3) * 1.0f;
            y[i] = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3) * 1.0f;
            z[i] = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3) * 1.0f;
        }
        auto all = [](const float(&v)[4], auto test) { return test(v[0]) && test(v[1]) && test(v[2]) && test(v[3]); };
        auto below = [](float v) { return v < -1; };
        auto above = [](float v) { return v > 1; };
        if (all(x, below) || all(x, above) || all(y, below) || all(y, above) || all(z, below) || all(z, above)) return;
        auto vertex = [&](int i) { return DrawVertex{proj.toPixels(x[i], y[i]), uvs[i], color}; };
        list.addQuad(vertex(0), vertex(1), vertex(2), vertex(3));
        return;
    }

    ClipPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = toClip(m, corners[i]);
    // Wholly outside one side of the view: nothing to draw.
    auto allOutside = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    if (allOutside([](const ClipPoint& p) { return p.x < -p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.x > p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.y < -p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.y > p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.z > p.w; }))
        return;

    // In clip space w is the distance in front of the camera.
    const float nearW = std::max(proj.nearClip, 1e-4f);
    float minW = c[0].w, maxW = c[0].w;
    for (const auto& p : c) {
        minW = std::min(minW, p.w);
        maxW = std::max(maxW, p.w);
    }
    if (maxW < nearW) return;  // behind the camera
    if (maxW / minW <= 1.01f) {
        list.addQuad(vertex(proj, c[0], uvs[0], color), vertex(proj, c[1], uvs[1], color),
                     vertex(proj, c[2], uvs[2], color), vertex(proj, c[3], uvs[3], color));
        return;
    }

    // Grid over the quad: s runs from corner 0 to 1, t from 0 to 3. Clip
    // coordinates are linear in world space, so they interpolate exactly.
    float ss[kMaxCells + 1], ts[kMaxCells + 1];
    int n = kMaxCells;
    if (minW < nearW) {
        // Part of it is behind the near plane: even cells, and those not
        // wholly in front are left out.
        for (int i = 0; i <= n; ++i) ss[i] = ts[i] = static_cast<float>(i) / static_cast<float>(n);
    } else {
        // As many cells across as along: a long thin cell is mapped as badly
        // as a large one.
        n = std::max(cellsFor(c[0].w, c[1].w, c[3].w, c[2].w), cellsFor(c[0].w, c[3].w, c[1].w, c[2].w));
        gridLines(c[0].w, c[1].w, c[3].w, c[2].w, n, ss);
        gridLines(c[0].w, c[3].w, c[1].w, c[2].w, n, ts);
    }
    auto at = [&](float s, float t) {
        auto mix = [&](float a0, float a1, float a2, float a3) {
            return (a0 * (1 - s) + a1 * s) * (1 - t) + (a3 * (1 - s) + a2 * s) * t;
        };
        ClipPoint p{mix(c[0].x, c[1].x, c[2].x, c[3].x), mix(c[0].y, c[1].y, c[2].y, c[3].y),
                    mix(c[0].w, c[1].w, c[2].w, c[3].w)};
        Vec2 uv{mix(uvs[0].x, uvs[1].x, uvs[2].x, uvs[3].x), mix(uvs[0].y, uvs[1].y, uvs[2].y, uvs[3].y)};
        return std::pair<ClipPoint, Vec2>{p, uv};
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto a = at(ss[i], ts[j]), b = at(ss[i + 1], ts[j]), d = at(ss[i + 1], ts[j + 1]), e = at(ss[i], ts[j + 1]);
            if (a.first.w < nearW || b.first.w < nearW || d.first.w < nearW || e.first.w < nearW) continue;
            list.addQuad(vertex(proj, a.first, a.second, color), vertex(proj, b.first, b.second, color),
                         vertex(proj, d.first, d.second, color), vertex(proj, e.first, e.second, color));
        }
}

}  // namespace engine::detail
