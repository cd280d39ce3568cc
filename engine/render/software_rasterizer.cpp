/*
 * Draws batches of triangles in two stages. The calling thread first resolves each batch's clip
 * and builds or reuses a premultiplied, bordered copy of its texture; then bands of rows are
 * filled, drawn and turned back to straight alpha, on several threads if the surface is large.
 * Within a band, edge functions in whole subpixels give each row of a triangle one run of covered
 * pixels, which goes to a loop picked by texture and tint. The bands read the cached copies
 * through plain pointers, so stale copies are dropped after all bands have finished.
 */
#include "engine/render/software_rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// The lane masks, the alpha shift by 24 and the packed colours all assume that the first byte in
// memory, R, lands in the low byte of a word.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// x / 255 rounded, exact for 0..65535.
inline std::uint32_t div255(std::uint32_t x) {
    // Adding x / 256 to x before the shift turns a division by 256 into one by 255. For 255 * 128
    // = 32640: plus 128 is 32768, plus 128 again is 32896, and the shift gives 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Pixels as 32-bit words: R in the low byte, A in the high one.
inline std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t v;
    // A copy rather than a pointer cast, since the bytes need not be aligned for a word.
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

constexpr std::uint32_t kLanes = 0x00FF00FFu;  // R and B; G and A after a shift by 8

// a + (b - a) * f / 256 per channel, rounded; f in 0..256.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // The weights sum to 256, so a lane peaks at 255 * 256 + 128 = 65408 and cannot carry into its
    // neighbour. Equal inputs come back unchanged, which keeps even areas and the copied border
    // exact.
    const std::uint32_t nf = 256 - f;
    const std::uint32_t rb = ((((a & kLanes) * nf + (b & kLanes) * f) + 0x00800080u) >> 8) & kLanes;
    // G and A are shifted down for the multiplication, but their results end in the high byte of
    // each lane, which is already their place in the word; hence the inverted mask and no shift
    // back.
    const std::uint32_t ga = (((a >> 8) & kLanes) * nf + ((b >> 8) & kLanes) * f + 0x00800080u) & ~kLanes;
    return rb | ga;
}

// Every channel times s / 255, exactly rounded; s in 0..255.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t s) {
    // The same rounding as div255, on two channels at once. A lane reaches at most 65025 + 128 +
    // 254 = 65407, so it stays within its 16 bits.
    std::uint32_t rb = (p & kLanes) * s + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    std::uint32_t ga = ((p >> 8) & kLanes) * s + 0x00800080u;
    ga = (ga + ((ga >> 8) & kLanes)) & ~kLanes;
    return rb | ga;
}

// Premultiplied `src` over `dst`: src + dst * (255 - srcA) / 255.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    // The plain addition relies on no source channel exceeding the source alpha. With alpha 128, a
    // channel is at most 128 and the scaled destination at most 127, so the sum stops at 255; a
    // larger channel would carry into the next one.
    const std::uint32_t inv = 255 - (src >> 24);
    return inv == 0 ? src : src + scale(dst, inv);
}

// Each channel times the colour's, / 255.
inline std::uint32_t modulate(std::uint32_t texel, const std::uint32_t col[4]) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= div255(((texel >> (8 * c)) & 255u) * col[c]) << (8 * c);
    return out;
}

inline std::uint32_t pack(const std::uint32_t c[4]) {
    return c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
}

struct Target {
    std::uint8_t* px;
    int width, height;
    int clipX0, clipY0, clipX1, clipY1;  // pixels drawn: [x0, x1) x [y0, y1)
};

// Borrows the pixels of a cached Source. A row is width + 2 words long, and texel (0, 0) sits at
// row 1, column 1.
struct Sampler {
    const std::uint32_t* px = nullptr;  // premultiplied, with a one-texel border
    int width = 0, height = 0;          // without the border
};

// Positions are integers so that coverage is exact; texture coordinates and colours stay in
// floating point, as they affect shading but not which pixels are drawn.
struct Vert {
    std::int64_t x, y;  // 1/256 pixel
    float u, v;         // texels (u * width, v * height)
    float c[4];         // premultiplied colour, 0..255
};

constexpr int kSub = 256;
constexpr float kMaxCoordinate = 1e6f;  // pixels; beyond, products could overflow

// Division in C++ truncates towards zero, which would be wrong left of or above the origin: -1 /
// 256 gives 0, but subpixel -1 lies in pixel -1.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Texel coordinates in 1/65536 texel, relative to texel centres. Clamped:
// coordinates may lie anywhere; otherwise they stay within the border.
template <bool Clamped>
inline std::uint32_t sampleBilinear(const Sampler& s, std::int64_t u, std::int64_t v) {
    // The shift floors, also for negative values. At the texture's left edge u is -32768 (half a
    // texel before the first centre), giving x0 = -1 and a fraction of 128: an even blend of the
    // border and texel 0, which are equal.
    std::int64_t x0 = u >> 16, y0 = v >> 16;
    if constexpr (Clamped) {
        // The upper limit is width - 1 because the right-hand neighbour is read too; from there it
        // is the border column. The fraction needs no clamping, since past an edge both texels
        // hold the same colour.
        x0 = std::clamp<std::int64_t>(x0, -1, s.width - 1);
        y0 = std::clamp<std::int64_t>(y0, -1, s.height - 1);
    }
    const auto fx = static_cast<std::uint32_t>((u >> 8) & 255), fy = static_cast<std::uint32_t>((v >> 8) & 255);
    const auto stride = static_cast<std::size_t>(s.width) + 2;
    const std::uint32_t* row = s.px + static_cast<std::size_t>(y0 + 1) * stride + static_cast<std::size_t>(x0 + 1);
    const std::uint32_t top = mix(row[0], row[1], fx);
    const std::uint32_t bottom = mix(row[stride], row[stride + 1], fx);
    return mix(top, bottom, fy);
}

// Moves the origin from the texel's corner to its centre, as sampleBilinear expects. The clamp
// also bounds the result to about 6.6e11, well within 64 bits.
inline std::int64_t toFixed(float texels) {
    // Far outside the texture every coordinate clamps the same way.
    return static_cast<std::int64_t>(std::floor((std::clamp(texels, -1e7f, 1e7f) - 0.5f) * 65536.0f));
}

// How a textured span is tinted by the vertex colour.
enum class Tint { None, Alpha, Flat, Varying };

// Passed by value to the inner loops, which advance its pointer, coordinates and colour as they
// go.
struct Span {
    std::uint8_t* d;
    std::int64_t n;
    std::int64_t u, v, du, dv;  // texel coordinates, see sampleBilinear
    float col[4], dcol[4];      // premultiplied colour at the first pixel, and per pixel
};

template <bool Clamped, Tint T>
void texturedSpan(const Sampler& tex, Span s, const std::uint32_t flat[4]) {
    for (std::int64_t k = 0; k < s.n; ++k, s.d += 4, s.u += s.du, s.v += s.dv) {
        std::uint32_t c8[4];
        if constexpr (T == Tint::Varying) {
            for (int c = 0; c < 4; ++c) {
                // Stepping in floating point can drift slightly past the ends of the range, so the
                // value is clamped before it is rounded to a byte. The colour is advanced here,
                // ahead of the early exits below, so skipped pixels do not shift the gradient.
                c8[c] = static_cast<std::uint32_t>(std::clamp(s.col[c], 0.0f, 255.0f) + 0.5f);
                s.col[c] += s.dcol[c];
            }
            // Premultiplied: no channel above alpha.
            for (int c = 0; c < 3; ++c) c8[c] = std::min(c8[c], c8[3]);
        }
        std::uint32_t src = sampleBilinear<Clamped>(tex, s.u, s.v);
        // A premultiplied zero leaves the destination as it is, so the tint and the blend can be
        // skipped. The second test catches texels that the tint has rounded down to zero.
        if (src == 0) continue;
        if constexpr (T == Tint::Alpha) src = scale(src, flat[3]);
        if constexpr (T == Tint::Flat) src = modulate(src, flat);
        if constexpr (T == Tint::Varying) src = modulate(src, c8);
        if (src == 0) continue;
        store(s.d, over(src, load(s.d)));
    }
}

template <bool Clamped>
void texturedSpan(Tint tint, const Sampler& tex, const Span& s, const std::uint32_t flat[4]) {
    // The choice is made once per span, so the loop over pixels carries no branch on the tint.
    switch (tint) {
        case Tint::None:
            texturedSpan<Clamped, Tint::None>(tex, s, flat);
            break;
        case Tint::Alpha:
            texturedSpan<Clamped, Tint::Alpha>(tex, s, flat);
            break;
        case Tint::Flat:
            texturedSpan<Clamped, Tint::Flat>(tex, s, flat);
            break;
        case Tint::Varying:
            texturedSpan<Clamped, Tint::Varying>(tex, s, flat);
            break;
    }
}

void colouredSpan(Span s) {
    for (std::int64_t k = 0; k < s.n; ++k, s.d += 4) {
        std::uint32_t c8[4];
        for (int c = 0; c < 4; ++c) {
            c8[c] = static_cast<std::uint32_t>(std::clamp(s.col[c], 0.0f, 255.0f) + 0.5f);
            s.col[c] += s.dcol[c];
        }
        // Rounding or drift may put a channel one above alpha, which would break the sum in
        // over().
        for (int c = 0; c < 3; ++c) c8[c] = std::min(c8[c], c8[3]);
        const std::uint32_t src = pack(c8);
        if (src != 0) store(s.d, over(src, load(s.d)));
    }
}

void drawTriangle(const Target& t, const Sampler* tex, Vert v0, Vert v1, Vert v2) {
    auto orient = [](const Vert& a, const Vert& b, std::int64_t px, std::int64_t py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    // Twice the signed area, in square subpixels. Positive means clockwise on screen; zero means
    // the triangle covers nothing, and leaving here also avoids dividing by it later.
    std::int64_t area = orient(v0, v1, v2.x, v2.y);
    if (area == 0) return;
    if (area < 0) {
        // Either winding is drawn. The vertices are copies, so swapping two of them, attributes
        // included, gives the edge tests a single orientation to handle.
        std::swap(v1, v2);
        area = -area;
    }
    const Vert* vs[3] = {&v0, &v1, &v2};

    const std::int64_t minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    const std::int64_t minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    // The box is half open and limited to the clip before narrowing to int. Its far side may
    // include a column or row without covered centres; the edge tests discard those.
    const auto x0 = static_cast<int>(std::max<std::int64_t>(t.clipX0, floorDiv(minX, kSub)));
    const auto x1 = static_cast<int>(std::min<std::int64_t>(t.clipX1, floorDiv(maxX, kSub) + 1));
    const auto y0 = static_cast<int>(std::max<std::int64_t>(t.clipY0, floorDiv(minY, kSub)));
    const auto y1 = static_cast<int>(std::min<std::int64_t>(t.clipY1, floorDiv(maxY, kSub) + 1));
    if (x0 >= x1 || y0 >= y1) return;

    // Edge i runs from vertex i+1 to i+2; its function is the weight of vertex i.
    struct Edge {
        std::int64_t a, b, bias;  // w(px, py) = a * (px - from.x) + b * (py - from.y), in subpixels
        const Vert* from;
    } e[3];
    for (int i = 0; i < 3; ++i) {
        const Vert& a = *vs[(i + 1) % 3];
        const Vert& b = *vs[(i + 2) % 3];
        const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
        // Clockwise on screen (y down): top edges run right, left edges run up.
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        // Weights are integers, so a bias of -1 turns "at least 0" into "above 0" for right and
        // bottom edges. A centre exactly on an edge shared by two triangles therefore passes in
        // one of them.
        e[i] = {-dy, dx, topLeft ? 0 : -1, &a};
    }

    // The three weights add up to the area, so dividing by it gives barycentric coordinates.
    // Attributes use those of vertices 1 and 2 as offsets from vertex 0.
    const float invArea = 1.0f / static_cast<float>(area);
    const Vert& a0 = v0;
    const float du1 = v1.u - a0.u, du2 = v2.u - a0.u, dv1 = v1.v - a0.v, dv2 = v2.v - a0.v;
    // Per pixel to the right, the weights of vertices 1 and 2 grow by these.
    const float dl1 = static_cast<float>(e[1].a * kSub) * invArea, dl2 = static_cast<float>(e[2].a * kSub) * invArea;
    // Rounded once per triangle to 1/65536 texel. Each row starts from freshly computed
    // coordinates, so this rounding error grows along one span but not from row to row.
    const auto dU = static_cast<std::int64_t>(std::lround((du1 * dl1 + du2 * dl2) * 65536.0f));
    const auto dV = static_cast<std::int64_t>(std::lround((dv1 * dl1 + dv2 * dl2) * 65536.0f));
    float dc1[4], dc2[4], dcdx[4];
    bool flat = true;
    for (int c = 0; c < 4; ++c) {
        dc1[c] = v1.c[c] - a0.c[c];
        dc2[c] = v2.c[c] - a0.c[c];
        dcdx[c] = dc1[c] * dl1 + dc2[c] * dl2;
        flat = flat && dc1[c] == 0 && dc2[c] == 0;
    }
    std::uint32_t flatColor[4];
    for (int c = 0; c < 4; ++c) flatColor[c] = static_cast<std::uint32_t>(std::clamp(a0.c[c], 0.0f, 255.0f) + 0.5f);
    const std::uint32_t flatPacked = pack(flatColor);
    // With a flat alpha of zero every source pixel would be zero, textured or not.
    if (flat && flatColor[3] == 0) return;
    Tint tint = Tint::Varying;
    if (flat) {
        // Premultiplied channels all equal to alpha mean white at that opacity. White at 0.5
        // becomes 128 in all four, so one scale() by 128 replaces four separate products.
        const bool grey = flatColor[0] == flatColor[3] && flatColor[1] == flatColor[3] && flatColor[2] == flatColor[3];
        tint = flatPacked == 0xFFFFFFFFu ? Tint::None : grey ? Tint::Alpha : Tint::Flat;
    }
    // Whether every sample stays inside the texture's border (with a texel to
    // spare for rounding), so that sampling needs no clamping.
    bool clamped = true;
    if (tex) {
        const float lo = std::min({v0.u, v1.u, v2.u}), hi = std::max({v0.u, v1.u, v2.u});
        const float top = std::min({v0.v, v1.v, v2.v}), bottom = std::max({v0.v, v1.v, v2.v});
        // Covered centres lie inside the triangle, so their coordinates lie between those of its
        // vertices. At u = width the left texel is width - 1 and the right one is the border, the
        // last column that may be read.
        clamped =
            !(lo >= 0 && top >= 0 && hi <= static_cast<float>(tex->width) && bottom <= static_cast<float>(tex->height));
    }

    // Everything in a row is derived from py itself and not from the row above, so a band can
    // start at any row and still produce the same pixels.
    for (int py = y0; py < y1; ++py) {
        const std::int64_t cy = static_cast<std::int64_t>(py) * kSub + kSub / 2;
        const std::int64_t cx0 = static_cast<std::int64_t>(x0) * kSub + kSub / 2;
        std::int64_t w[3];
        std::int64_t kLo = 0, kHi = x1 - x0 - 1;  // pixels x0 + k, k in [kLo, kHi]
        for (int i = 0; i < 3; ++i) {
            w[i] = e[i].a * (cx0 - e[i].from->x) + e[i].b * (cy - e[i].from->y);
            // Each edge is solved for k in val + step * k >= 0, and the three ranges are
            // intersected. This replaces a test per pixel.
            const std::int64_t val = w[i] + e[i].bias, step = e[i].a * kSub;
            if (step == 0) {
                // A horizontal edge has the same weight along the whole row, so the row is either
                // wholly accepted or emptied; kHi = -1 is below any kLo and later edges can only
                // lower it.
                if (val < 0) kHi = -1;
            } else if (step > 0) {
                // Rounds up to the first k inside. With val = -600 and step = 256, (600 + 255) /
                // 256 = 3: k = 2 still gives -88, k = 3 gives 168.
                if (val < 0) kLo = std::max(kLo, floorDiv(-val + step - 1, step));
            } else {
                if (val < 0)
                    kHi = -1;
                else
                    kHi = std::min(kHi, floorDiv(val, -step));
            }
        }
        if (kLo > kHi) continue;
        Span s;
        s.d =
            t.px +
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x0 + kLo)) * 4;
        s.n = kHi - kLo + 1;
        if (!tex && flat) {
            if (flatColor[3] == 255) {
                for (std::int64_t k = 0; k < s.n; ++k, s.d += 4) store(s.d, flatPacked);
            } else {
                for (std::int64_t k = 0; k < s.n; ++k, s.d += 4) store(s.d, over(flatPacked, load(s.d)));
            }
            continue;
        }
        // The attributes at the span's first pixel; they then step linearly.
        const float l1 = static_cast<float>(w[1] + e[1].a * kSub * kLo) * invArea;
        const float l2 = static_cast<float>(w[2] + e[2].a * kSub * kLo) * invArea;
        for (int c = 0; c < 4; ++c) {
            s.col[c] = a0.c[c] + l1 * dc1[c] + l2 * dc2[c];
            s.dcol[c] = dcdx[c];
        }
        if (!tex) {
            colouredSpan(s);
            continue;
        }
        s.u = toFixed(a0.u + l1 * du1 + l2 * du2);
        s.v = toFixed(a0.v + l1 * dv1 + l2 * dv2);
        s.du = dU;
        s.dv = dV;
        if (clamped)
            texturedSpan<true>(tint, *tex, s, flatColor);
        else
            texturedSpan<false>(tint, *tex, s, flatColor);
    }
}

// Expects a vertex that drawable() has accepted. Equal positions round to the same subpixel, so
// triangles sharing an edge agree on it exactly.
Vert toVert(const DrawVertex& dv, const Sampler* tex) {
    Vert v;
    v.x = std::llround(static_cast<double>(dv.position.x) * kSub);
    v.y = std::llround(static_cast<double>(dv.position.y) * kSub);
    v.u = tex ? dv.uv.x * static_cast<float>(tex->width) : 0;
    v.v = tex ? dv.uv.y * static_cast<float>(tex->height) : 0;
    const float a = std::clamp(dv.color.a, 0.0f, 1.0f);
    v.c[0] = std::clamp(dv.color.r, 0.0f, 1.0f) * a * 255.0f;
    v.c[1] = std::clamp(dv.color.g, 0.0f, 1.0f) * a * 255.0f;
    v.c[2] = std::clamp(dv.color.b, 0.0f, 1.0f) * a * 255.0f;
    v.c[3] = a * 255.0f;
    return v;
}

// Below the limit a position is under 2.56e8 subpixels, a difference under 5.12e8 and a product of
// two under about 2.7e17, so the edge functions fit in 64 bits.
bool drawable(const DrawVertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::fabs(v.position.x) < kMaxCoordinate &&
           std::fabs(v.position.y) < kMaxCoordinate && std::isfinite(v.uv.x) && std::isfinite(v.uv.y);
}

}  // namespace

const SoftwareRasterizer::Source* SoftwareRasterizer::source(const Texture& texture) {
    const int w = texture.width, h = texture.height;
    // Checked before the cache is touched, so a texture without pixels gets no entry; draw() turns
    // the null into an empty clip.
    if (!texture.hasPixels()) return nullptr;
    // Keyed by address, which another texture may take over later; the uid tells them apart and
    // the revision reveals changed pixels. References into an unordered_map survive insertions, so
    // pointers handed out earlier in a draw stay valid while more textures are added.
    Source& s = sources_[&texture];
    s.lastUsed = frame_;
    if (s.uid == texture.uid && s.revision == texture.revision && s.width == w && s.height == h && !s.padded.empty())
        return &s;
    s.uid = texture.uid;
    s.revision = texture.revision;
    s.width = w;
    s.height = h;
    const auto stride = static_cast<std::size_t>(w) + 2;
    s.padded.assign(stride * (static_cast<std::size_t>(h) + 2), 0);
    const bool coverage = texture.format == PixelFormat::A8;
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            // Border positions read the nearest real texel: x = -1 takes column 0 and x = w takes
            // column w - 1, likewise for rows and corners.
            const auto sx = static_cast<std::size_t>(std::clamp(x, 0, w - 1));
            const auto sy = static_cast<std::size_t>(std::clamp(y, 0, h - 1));
            const std::size_t at = sy * static_cast<std::size_t>(w) + sx;
            std::uint32_t premultiplied;
            if (coverage) {
                // White with this alpha, premultiplied: every channel is the alpha.
                premultiplied = texture.rgba[at] * 0x01010101u;
            } else {
                const std::uint8_t* p = &texture.rgba[at * 4];
                const std::uint32_t a = p[3];
                premultiplied = div255(p[0] * a) | (div255(p[1] * a) << 8) | (div255(p[2] * a) << 16) | (a << 24);
            }
            s.padded[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)] = premultiplied;
        }
    return &s;
}

void SoftwareRasterizer::setThreadCount(int count) {
    threads_ = std::max(count, 0);
}

int SoftwareRasterizer::bandCount(int width, int height) const {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)width;
    (void)height;
    return 1;
#else
    // Small surfaces are not worth the threads.
    if (static_cast<long>(width) * height < (1L << 18)) return 1;
    int n = threads_ > 0 ? threads_ : static_cast<int>(std::thread::hardware_concurrency());
    // At most 8 bands, even if more threads were asked for, and at least 16 rows in each. A height
    // of 1080 allows 67, so 8 is the cap; a height of 40 allows 2. hardware_concurrency() may
    // report 0, which becomes 1.
    return std::clamp(n, 1, std::min(8, std::max(height / 16, 1)));
#endif
}

void SoftwareRasterizer::draw(const DrawList& list, Color clear, Texture& target) {
    ++frame_;
    const int W = std::max(target.width, 0), H = std::max(target.height, 0);
    const std::size_t bytes = static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4;
    target.format = PixelFormat::RGBA8;
    target.rgba.resize(bytes);
    // Bumped for an empty target too, although nothing is drawn into it.
    ++target.revision;
    if (bytes == 0) return;

    // Textures are prepared here, on the calling thread; the bands only read them.
    struct Prepared {
        int x0, y0, x1, y1;  // clip
        Sampler sampler;
        bool textured;
    };
    // One entry per batch, drawn or not, because the bands use the same index for this list and
    // the draw list's batches.
    std::vector<Prepared> batches;
    batches.reserve(list.batches().size());
    for (const DrawBatch& batch : list.batches()) {
        Prepared p{0, 0, W, H, {}, false};
        // A clip width of 0 means no clipping; a negative width or height gives an empty clip. A
        // clip at x = -10 with width 30 becomes columns 0 to 20, as the right side is computed
        // before the left is clamped.
        if (batch.clip.width != 0) {
            p.x0 = std::clamp(batch.clip.x, 0, W);
            p.y0 = std::clamp(batch.clip.y, 0, H);
            p.x1 = std::clamp(batch.clip.x + std::max(batch.clip.width, 0), 0, W);
            p.y1 = std::clamp(batch.clip.y + std::max(batch.clip.height, 0), 0, H);
        }
        if (batch.texture) {
            const Source* s = source(*batch.texture);
            if (!s)
                p.x1 = p.x0;  // an empty texture draws nothing
            else
                p.sampler = {s->padded.data(), s->width, s->height};
            p.textured = true;
        }
        batches.push_back(p);
    }

    // Drawn premultiplied, stored straight at the end.
    const float ca = clamp01(clear.a);
    const std::uint32_t fill = static_cast<std::uint32_t>(toByte(clamp01(clear.r) * ca)) |
                               (static_cast<std::uint32_t>(toByte(clamp01(clear.g) * ca)) << 8) |
                               (static_cast<std::uint32_t>(toByte(clamp01(clear.b) * ca)) << 16) |
                               (static_cast<std::uint32_t>(toByte(ca)) << 24);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const auto& listBatches = list.batches();

    // Each band of rows sees every triangle in order, so a pixel gets the same
    // operations in the same order whatever the number of bands.
    auto drawBand = [&](int bandY0, int bandY1) {
        const std::size_t from = static_cast<std::size_t>(bandY0) * static_cast<std::size_t>(W) * 4;
        const std::size_t to = static_cast<std::size_t>(bandY1) * static_cast<std::size_t>(W) * 4;
        for (std::size_t i = from; i < to; i += 4) store(&target.rgba[i], fill);
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const Prepared& p = batches[b];
            Target t{target.rgba.data(), W, H, p.x0, std::max(p.y0, bandY0), p.x1, std::min(p.y1, bandY1)};
            if (t.clipX0 >= t.clipX1 || t.clipY0 >= t.clipY1) continue;
            const Sampler* tex = p.textured ? &p.sampler : nullptr;
            const DrawBatch& batch = listBatches[b];
            // The sum is made in std::size_t, and a batch reaching past the index list is cut
            // short. One or two indices left over at the end form no triangle and are ignored.
            const std::size_t end =
                std::min<std::size_t>(idx.size(), static_cast<std::size_t>(batch.firstIndex) + batch.indexCount);
            for (std::size_t i = batch.firstIndex; i + 2 < end; i += 3) {
                const std::uint32_t i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
                // A bad index or an unusable vertex drops the whole triangle; the rest of the
                // batch is still drawn.
                if (i0 >= verts.size() || i1 >= verts.size() || i2 >= verts.size()) continue;
                if (!drawable(verts[i0]) || !drawable(verts[i1]) || !drawable(verts[i2])) continue;
                drawTriangle(t, tex, toVert(verts[i0], tex), toVert(verts[i1], tex), toVert(verts[i2], tex));
            }
        }
        // Undoes the premultiplication once the band's last triangle is in. A channel of 64 at
        // alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 is handled apart, as it cannot be
        // a divisor.
        for (std::size_t i = from; i < to; i += 4) {
            const std::uint32_t a = target.rgba[i + 3];
            if (a == 255) continue;
            if (a == 0) {
                target.rgba[i] = target.rgba[i + 1] = target.rgba[i + 2] = 0;
                continue;
            }
            for (std::size_t c = 0; c < 3; ++c)
                target.rgba[i + c] =
                    static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (target.rgba[i + c] * 255u + a / 2) / a));
        }
    };

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    drawBand(0, H);
#else
    const int bands = bandCount(W, H);
    // Rounded up so that the bands cover every row; 1000 rows in 7 bands gives 143 each, and the
    // last one is trimmed to 142 by the limit at H.
    const int rows = (H + bands - 1) / bands;
    std::vector<std::thread> workers;
    for (int k = 1; k < bands; ++k) {
        const int y0 = std::min(H, k * rows), y1 = std::min(H, (k + 1) * rows);
        try {
            workers.emplace_back(drawBand, y0, y1);
        } catch (const std::system_error&) {
            drawBand(y0, y1);  // no thread to be had: draw it here
        }
    }
    // The calling thread takes the first band itself, after the others have been started.
    drawBand(0, std::min(H, rows));
    // The workers use locals of this call by reference and read the cached texture copies, so they
    // must end before the eviction below and before returning. An entry goes once more than 120
    // draws have passed since its last use.
    for (std::thread& w : workers) w.join();
#endif

    // Forget textures not drawn for a while (they may be gone).
    for (auto it = sources_.begin(); it != sources_.end();)
        it = frame_ - it->second.lastUsed > 120 ? sources_.erase(it) : std::next(it);
}

}  // namespace engine
