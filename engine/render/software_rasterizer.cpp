#include "engine/render/software_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// x / 255 rounded, exact for 0..65535.
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct Target {
    std::uint8_t* px;
    int width, height;
    int clipX0, clipY0, clipX1, clipY1;  // pixels drawn: [x0, x1) x [y0, y1)
};

struct Sampler {
    const std::uint8_t* px = nullptr;  // premultiplied RGBA
    int width = 0, height = 0;
};

struct Vert {
    std::int64_t x, y;  // 1/256 pixel
    float u, v;         // texels (u * width, v * height)
    float c[4];         // premultiplied colour, 0..255
};

constexpr int kSub = 256;
constexpr float kMaxCoordinate = 1e6f;  // pixels; beyond, products could overflow

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline void sampleBilinear(const Sampler& s, float u, float v, std::uint32_t out[4]) {
    // Texel centres at half-integers; weights in 1/256 steps.
    auto fx = static_cast<std::int32_t>(std::floor((u - 0.5f) * 256.0f));
    auto fy = static_cast<std::int32_t>(std::floor((v - 0.5f) * 256.0f));
    std::int32_t x0 = fx >> 8, y0 = fy >> 8;
    auto wx = static_cast<std::uint32_t>(fx & 255), wy = static_cast<std::uint32_t>(fy & 255);
    std::int32_t x1 = x0 + 1, y1 = y0 + 1;
    const std::int32_t maxX = s.width - 1, maxY = s.height - 1;
    x0 = std::clamp(x0, 0, maxX);
    x1 = std::clamp(x1, 0, maxX);
    y0 = std::clamp(y0, 0, maxY);
    y1 = std::clamp(y1, 0, maxY);
    const auto stride = static_cast<std::size_t>(s.width) * 4;
    const std::uint8_t* r0 = s.px + static_cast<std::size_t>(y0) * stride;
    const std::uint8_t* r1 = s.px + static_cast<std::size_t>(y1) * stride;
    const std::uint8_t* t00 = r0 + static_cast<std::size_t>(x0) * 4;
    const std::uint8_t* t10 = r0 + static_cast<std::size_t>(x1) * 4;
    const std::uint8_t* t01 = r1 + static_cast<std::size_t>(x0) * 4;
    const std::uint8_t* t11 = r1 + static_cast<std::size_t>(x1) * 4;
    const std::uint32_t ix = 256 - wx, iy = 256 - wy;
    for (int c = 0; c < 4; ++c) {
        std::uint32_t top = t00[c] * ix + t10[c] * wx;
        std::uint32_t bottom = t01[c] * ix + t11[c] * wx;
        out[c] = (top * iy + bottom * wy + 32768) >> 16;
    }
}

void drawTriangle(const Target& t, const Sampler* tex, Vert v0, Vert v1, Vert v2) {
    auto orient = [](const Vert& a, const Vert& b, std::int64_t px, std::int64_t py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    std::int64_t area = orient(v0, v1, v2.x, v2.y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    const Vert* vs[3] = {&v0, &v1, &v2};

    std::int64_t minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    std::int64_t minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    auto x0 = static_cast<int>(std::max<std::int64_t>(t.clipX0, floorDiv(minX, kSub)));
    auto x1 = static_cast<int>(std::min<std::int64_t>(t.clipX1, floorDiv(maxX, kSub) + 1));
    auto y0 = static_cast<int>(std::max<std::int64_t>(t.clipY0, floorDiv(minY, kSub)));
    auto y1 = static_cast<int>(std::min<std::int64_t>(t.clipY1, floorDiv(maxY, kSub) + 1));
    if (x0 >= x1 || y0 >= y1) return;

    // Edge i runs from vertex i+1 to i+2; its function is the weight of vertex i.
    struct Edge {
        std::int64_t a, b, bias;  // w(px, py) = a * px + b * py + c, in subpixels
        const Vert* from;
    } e[3];
    for (int i = 0; i < 3; ++i) {
        const Vert& a = *vs[(i + 1) % 3];
        const Vert& b = *vs[(i + 2) % 3];
        std::int64_t dx = b.x - a.x, dy = b.y - a.y;
        // Clockwise on screen (y down): top edges run right, left edges run up.
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        e[i] = {-dy, dx, topLeft ? 0 : -1, &a};
    }

    const float invArea = 1.0f / static_cast<float>(area);
    const Vert& a0 = v0;
    const float du1 = v1.u - a0.u, du2 = v2.u - a0.u, dv1 = v1.v - a0.v, dv2 = v2.v - a0.v;
    float dc1[4], dc2[4];
    bool flat = true;
    for (int c = 0; c < 4; ++c) {
        dc1[c] = v1.c[c] - a0.c[c];
        dc2[c] = v2.c[c] - a0.c[c];
        flat = flat && dc1[c] == 0 && dc2[c] == 0;
    }
    std::uint32_t flatColor[4];
    for (int c = 0; c < 4; ++c) flatColor[c] = static_cast<std::uint32_t>(std::clamp(a0.c[c], 0.0f, 255.0f) + 0.5f);
    const bool white = flat && flatColor[0] == 255 && flatColor[1] == 255 && flatColor[2] == 255 && flatColor[3] == 255;

    for (int py = y0; py < y1; ++py) {
        const std::int64_t cy = static_cast<std::int64_t>(py) * kSub + kSub / 2;
        const std::int64_t cx0 = static_cast<std::int64_t>(x0) * kSub + kSub / 2;
        std::int64_t w[3];
        std::int64_t kLo = 0, kHi = x1 - x0 - 1;  // pixels x0 + k, k in [kLo, kHi]
        for (int i = 0; i < 3; ++i) {
            w[i] = e[i].a * (cx0 - e[i].from->x) + e[i].b * (cy - e[i].from->y);
            std::int64_t val = w[i] + e[i].bias, step = e[i].a * kSub;
            if (step == 0) {
                if (val < 0) kHi = -1;
            } else if (step > 0) {
                if (val < 0) kLo = std::max(kLo, floorDiv(-val + step - 1, step));
            } else {
                if (val < 0) kHi = -1;
                else kHi = std::min(kHi, floorDiv(val, -step));
            }
        }
        if (kLo > kHi) continue;
        std::uint8_t* row = t.px + (static_cast<std::size_t>(py) * static_cast<std::size_t>(t.width)) * 4;
        for (std::int64_t k = kLo; k <= kHi; ++k) {
            const std::int64_t w1 = w[1] + e[1].a * kSub * k, w2 = w[2] + e[2].a * kSub * k;
            const float l1 = static_cast<float>(w1) * invArea, l2 = static_cast<float>(w2) * invArea;
            std::uint32_t col[4];
            if (flat) {
                std::copy(flatColor, flatColor + 4, col);
            } else {
                for (int c = 0; c < 4; ++c)
                    col[c] = static_cast<std::uint32_t>(std::clamp(a0.c[c] + l1 * dc1[c] + l2 * dc2[c], 0.0f, 255.0f) + 0.5f);
            }
            std::uint32_t src[4];
            if (tex) {
                std::uint32_t texel[4];
                sampleBilinear(*tex, a0.u + l1 * du1 + l2 * du2, a0.v + l1 * dv1 + l2 * dv2, texel);
                if (white) {
                    std::copy(texel, texel + 4, src);
                } else {
                    for (int c = 0; c < 4; ++c) src[c] = div255(texel[c] * col[c]);
                }
            } else {
                std::copy(col, col + 4, src);
            }
            if (src[3] == 0 && src[0] == 0 && src[1] == 0 && src[2] == 0) continue;
            std::uint8_t* d = row + static_cast<std::size_t>(x0 + k) * 4;
            const std::uint32_t keep = 255 - std::min<std::uint32_t>(src[3], 255);
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, src[c] + div255(d[c] * keep)));
        }
    }
}

Vert toVert(const DrawVertex& dv, const Sampler* tex) {
    Vert v;
    v.x = std::llround(static_cast<double>(dv.position.x) * kSub);
    v.y = std::llround(static_cast<double>(dv.position.y) * kSub);
    v.u = tex ? dv.uv.x * static_cast<float>(tex->width) : 0;
    v.v = tex ? dv.uv.y * static_cast<float>(tex->height) : 0;
    float a = std::clamp(dv.color.a, 0.0f, 1.0f);
    v.c[0] = std::clamp(dv.color.r, 0.0f, 1.0f) * a * 255.0f;
    v.c[1] = std::clamp(dv.color.g, 0.0f, 1.0f) * a * 255.0f;
    v.c[2] = std::clamp(dv.color.b, 0.0f, 1.0f) * a * 255.0f;
    v.c[3] = a * 255.0f;
    return v;
}

bool drawable(const DrawVertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::fabs(v.position.x) < kMaxCoordinate &&
           std::fabs(v.position.y) < kMaxCoordinate && std::isfinite(v.uv.x) && std::isfinite(v.uv.y);
}

}  // namespace

const SoftwareRasterizer::Source* SoftwareRasterizer::source(const Texture& texture) {
    const std::size_t bytes = static_cast<std::size_t>(std::max(texture.width, 0)) *
                              static_cast<std::size_t>(std::max(texture.height, 0)) * 4;
    if (bytes == 0 || texture.rgba.size() < bytes) return nullptr;
    Source& s = sources_[&texture];
    s.lastUsed = frame_;
    if (s.uid == texture.uid && s.revision == texture.revision && s.width == texture.width && s.height == texture.height &&
        (s.opaque || !s.premultiplied.empty()))
        return &s;
    s.uid = texture.uid;
    s.revision = texture.revision;
    s.width = texture.width;
    s.height = texture.height;
    s.opaque = true;
    for (std::size_t i = 3; i < bytes; i += 4)
        if (texture.rgba[i] != 255) {
            s.opaque = false;
            break;
        }
    s.premultiplied.clear();
    if (!s.opaque) {
        s.premultiplied.resize(bytes);
        for (std::size_t i = 0; i < bytes; i += 4) {
            std::uint32_t a = texture.rgba[i + 3];
            s.premultiplied[i] = static_cast<std::uint8_t>(div255(texture.rgba[i] * a));
            s.premultiplied[i + 1] = static_cast<std::uint8_t>(div255(texture.rgba[i + 1] * a));
            s.premultiplied[i + 2] = static_cast<std::uint8_t>(div255(texture.rgba[i + 2] * a));
            s.premultiplied[i + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return &s;
}

void SoftwareRasterizer::draw(const DrawList& list, Color clear, Texture& target) {
    ++frame_;
    const int W = std::max(target.width, 0), H = std::max(target.height, 0);
    const std::size_t bytes = static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4;
    target.rgba.resize(bytes);
    ++target.revision;
    if (bytes == 0) return;

    // Drawn premultiplied, stored straight at the end.
    const float ca = clamp01(clear.a);
    const std::uint8_t fill[4] = {toByte(clamp01(clear.r) * ca), toByte(clamp01(clear.g) * ca),
                                  toByte(clamp01(clear.b) * ca), toByte(ca)};
    for (std::size_t i = 0; i < bytes; i += 4) std::copy(fill, fill + 4, &target.rgba[i]);

    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        Target t{target.rgba.data(), W, H, 0, 0, W, H};
        if (batch.clip.width != 0) {
            t.clipX0 = std::clamp(batch.clip.x, 0, W);
            t.clipY0 = std::clamp(batch.clip.y, 0, H);
            t.clipX1 = std::clamp(batch.clip.x + std::max(batch.clip.width, 0), 0, W);
            t.clipY1 = std::clamp(batch.clip.y + std::max(batch.clip.height, 0), 0, H);
            if (t.clipX0 >= t.clipX1 || t.clipY0 >= t.clipY1) continue;
        }
        Sampler sampler;
        const Sampler* tex = nullptr;
        if (batch.texture) {
            const Source* s = source(*batch.texture);
            if (!s) continue;  // an empty texture draws nothing
            sampler = {s->opaque ? batch.texture->rgba.data() : s->premultiplied.data(), s->width, s->height};
            tex = &sampler;
        }
        const std::size_t end = std::min<std::size_t>(idx.size(), static_cast<std::size_t>(batch.firstIndex) + batch.indexCount);
        for (std::size_t i = batch.firstIndex; i + 2 < end; i += 3) {
            std::uint32_t i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
            if (i0 >= verts.size() || i1 >= verts.size() || i2 >= verts.size()) continue;
            if (!drawable(verts[i0]) || !drawable(verts[i1]) || !drawable(verts[i2])) continue;
            drawTriangle(t, tex, toVert(verts[i0], tex), toVert(verts[i1], tex), toVert(verts[i2], tex));
        }
    }

    for (std::size_t i = 0; i < bytes; i += 4) {
        std::uint32_t a = target.rgba[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            target.rgba[i] = target.rgba[i + 1] = target.rgba[i + 2] = 0;
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c)
            target.rgba[i + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (target.rgba[i + c] * 255u + a / 2) / a));
    }

    // Forget textures not drawn for a while (they may be gone).
    for (auto it = sources_.begin(); it != sources_.end();)
        it = frame_ - it->second.lastUsed > 120 ? sources_.erase(it) : std::next(it);
}

}  // namespace engine
