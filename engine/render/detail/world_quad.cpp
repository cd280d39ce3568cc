#include "engine/render/detail/world_quad.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
struct ClipPoint {
    float x, y, w, z = 0;
};

ClipPoint toClip(const Mat4& m, Vec3 p) {
    Vec4 c = m.transform({p.x, p.y, p.z, 1});
    return {c.x, c.y, c.w, c.z};
}

DrawVertex vertex(const ScreenProjection& proj, const ClipPoint& c, Vec2 uv, Color color) {
    return {proj.toPixels(c.x / c.w, c.y / c.w), uv, color};
}
}  // namespace

void drawWorldQuad(DrawList& list, const ScreenProjection& proj, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                   Color color) {
    ClipPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = toClip(proj.worldToClip, corners[i]);
    // Wholly outside one side of the view: nothing to draw.
    auto allOutside = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    if (allOutside([](const ClipPoint& p) { return p.x < -p.w; }) || allOutside([](const ClipPoint& p) { return p.x > p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.y < -p.w; }) || allOutside([](const ClipPoint& p) { return p.y > p.w; }) ||
        allOutside([](const ClipPoint& p) { return p.z > p.w; }) ||
        (!proj.perspective && allOutside([](const ClipPoint& p) { return p.z < -p.w; })))
        return;

    if (!proj.perspective) {
        list.addQuad(vertex(proj, c[0], uvs[0], color), vertex(proj, c[1], uvs[1], color), vertex(proj, c[2], uvs[2], color),
                     vertex(proj, c[3], uvs[3], color));
        return;
    }

    // In clip space w is the distance in front of the camera.
    const float nearW = std::max(proj.nearClip, 1e-4f);
    float minW = c[0].w, maxW = c[0].w;
    for (const auto& p : c) {
        minW = std::min(minW, p.w);
        maxW = std::max(maxW, p.w);
    }
    if (maxW < nearW) return;  // behind the camera
    const bool crossesNear = minW < nearW;
    int n = 1;
    if (crossesNear) {
        n = 16;
    } else if (maxW / minW > 1.01f) {
        n = std::clamp(static_cast<int>(std::ceil((maxW / minW - 1) * 16)), 2, 16);
    }
    if (n == 1) {
        list.addQuad(vertex(proj, c[0], uvs[0], color), vertex(proj, c[1], uvs[1], color), vertex(proj, c[2], uvs[2], color),
                     vertex(proj, c[3], uvs[3], color));
        return;
    }

    // Grid over the quad: s runs from corner 0 to 1, t from 0 to 3. Clip
    // coordinates are linear in world space, so they interpolate exactly.
    auto at = [&](float s, float t) {
        auto mix = [&](float a0, float a1, float a2, float a3) {
            return (a0 * (1 - s) + a1 * s) * (1 - t) + (a3 * (1 - s) + a2 * s) * t;
        };
        ClipPoint p{mix(c[0].x, c[1].x, c[2].x, c[3].x), mix(c[0].y, c[1].y, c[2].y, c[3].y),
                    mix(c[0].w, c[1].w, c[2].w, c[3].w)};
        Vec2 uv{mix(uvs[0].x, uvs[1].x, uvs[2].x, uvs[3].x), mix(uvs[0].y, uvs[1].y, uvs[2].y, uvs[3].y)};
        return std::pair<ClipPoint, Vec2>{p, uv};
    };
    const float step = 1.0f / static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float s0 = static_cast<float>(i) * step, s1 = static_cast<float>(i + 1) * step;
            float t0 = static_cast<float>(j) * step, t1 = static_cast<float>(j + 1) * step;
            auto a = at(s0, t0), b = at(s1, t0), d = at(s1, t1), e = at(s0, t1);
            if (a.first.w < nearW || b.first.w < nearW || d.first.w < nearW || e.first.w < nearW) continue;
            list.addQuad(vertex(proj, a.first, a.second, color), vertex(proj, b.first, b.second, color),
                         vertex(proj, d.first, d.second, color), vertex(proj, e.first, e.second, color));
        }
}

}  // namespace engine::detail
