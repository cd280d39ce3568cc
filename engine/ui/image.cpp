/*
 * Turns an image's sprite, type and colour into textured triangles for the canvas mesh.
 * populateMesh() picks one of three paths: sliced() for a nine-slice, addPart() for a whole or
 * straight-cut rectangle, and radial() for a sector. The straight and radial paths take texture
 * coordinates from a point's place in the full rectangle, so a partial fill uncovers the picture
 * without squeezing it. Rectangles have y up and textures run top down, so v is flipped wherever
 * coordinates are made.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 the top edge (textures run top down)
};

// In a 256 by 128 texture, a 64 by 32 sprite at (64, 32) gives u 0.25 to 0.5 and v 0.25 to 0.5.
// Without a usable texture the defaults stand, which also keeps the divisions off zero.
UVRect uvOf(const Sprite* s) {
    if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return {};
    auto tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
    return {s->x / tw, s->y / th, (s->x + s->width) / tw, (s->y + s->height) / th};
}

// The texture coordinate at `p`, with the sprite spread over `full`.
Vec2 uvAt(Vec2 p, const Rect& full, const UVRect& uv) {
    float fx = full.width != 0 ? (p.x - full.x) / full.width : 0;
    float fy = full.height != 0 ? (p.y - full.y) / full.height : 0;
    // The bottom of the rectangle (fy 0) takes v1, the sprite's lower edge.
    return {lerp(uv.u0, uv.u1, fx), lerp(uv.v1, uv.v0, fy)};
}

UIVertex vertex(Vec2 p, const Rect& full, const UVRect& uv, Color c) {
    return {p, uvAt(p, full, uv), c};
}

void addPart(UIMesh& mesh, const Rect& part, const Rect& full, const UVRect& uv, Color c) {
    // `part` is what gets drawn and `full` is what the sprite is spread over; they differ only for
    // a partial fill.
    if (part.width <= 0 || part.height <= 0) return;
    mesh.addQuad(vertex(part.min(), full, uv, c), vertex({part.x + part.width, part.y}, full, uv, c),
                 vertex(part.max(), full, uv, c), vertex({part.x, part.y + part.height}, full, uv, c));
}

// Canvas units per sprite pixel: 1 at 100 pixels per unit, 0.5 at 200, and 1 when the sprite's
// value is not positive.
float unitsPerPixel(const Sprite& s) {
    return s.pixelsPerUnit > 0 ? 100.0f / s.pixelsPerUnit : 1.0f;
}

// The largest rectangle of the sprite's shape inside `r`, placed by the
// pivot's fractions (the pivot sits at the local origin).
Rect fitAspect(Rect r, const Sprite* s) {
    if (!s || s->width <= 0 || s->height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s->width / s->height;
    // The local origin is the pivot, so a rectangle from x -50 with width 200 has its pivot at
    // 0.25.
    float px = -r.x / r.width, py = -r.y / r.height;
    // A square sprite in that rectangle at height 100 gets width 100; x moves by a quarter of the
    // spare 100 to -25, which leaves the pivot at 0.25 of the new width.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * px;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * py;
        r.height = h;
    }
    return r;
}

void sliced(UIMesh& mesh, const Rect& r, const Sprite& s, const UVRect& uv, Color c) {
    float k = unitsPerPixel(s);
    float left = s.border.x * k, bottom = s.border.y * k, right = s.border.z * k, top = s.border.w * k;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 become 15 and 5, keeping their proportion and
        // leaving no middle.
        float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    auto tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // The cuts in the texture use the unscaled border pixels, so a shrunken border still shows all
    // of its art.
    const float us[4] = {uv.u0, uv.u0 + s.border.x / tw, uv.u1 - s.border.z / tw, uv.u1};
    const float vs[4] = {uv.v1, uv.v1 - s.border.y / th, uv.v0 + s.border.w / th, uv.v0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // A zero border, or a middle used up by the borders, leaves an empty row or column to
            // skip.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.addQuad({{xs[i], ys[j]}, {us[i], vs[j]}, c}, {{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, c},
                         {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, c},
                         {{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, c});
        }
    }
}

// A point on the edge of the square [-1, 1]^2 in the direction `angle`.
Vec2 onSquare(float angle) {
    // Dividing by the larger component pushes the unit vector out to the edge: 45 degrees gives
    // (1, 1). That component is at least about 0.7, so it is never zero.
    Vec2 d{std::cos(angle), std::sin(angle)};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

// Expects an amount strictly between 0 and 1; populateMesh() handles both ends itself.
void radial(UIMesh& mesh, const Rect& r, float amount, int origin, bool clockwise, const UVRect& uv, Color c) {
    constexpr float kTurn = 2 * kPi;
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // The setter stores any origin, so it is clamped here before it indexes the table.
    float start = starts[std::clamp(origin, 0, 3)];
    float sweep = amount * kTurn;
    float dir = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns the angle down

    // The outline of the sector on the square: its start, the corners it
    // passes, its end; a fan from the centre fills it.
    std::vector<float> along{0};
    for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        // How far the sweep turns before it meets this corner, in 0 to a full turn. Clockwise from
        // the bottom, the lower-left corner (5/4 pi) gives -7/4 pi, which wraps to pi/4. Half a
        // turn then has the stops 0, pi/4, 3/4 pi and pi: three triangles.
        float t = std::fmod(dir * (corner - start), kTurn);
        if (t < 0) t += kTurn;
        if (t > 0 && t < sweep) along.push_back(t);
    }
    // The corners are listed by angle, not by distance along the sweep, and a fan needs its stops
    // in order.
    std::sort(along.begin(), along.end());
    along.push_back(sweep);

    Vec2 mid = r.center(), half = r.size() * 0.5f;
    auto place = [&](Vec2 unit) { return Vec2{mid.x + unit.x * half.x, mid.y + unit.y * half.y}; };
    UIVertex centre = vertex(mid, r, uv, c);
    for (std::size_t i = 0; i + 1 < along.size(); ++i) {
        Vec2 a = place(onSquare(start + dir * along[i])), b = place(onSquare(start + dir * along[i + 1]));
        // Counter-clockwise order whatever the direction of the sweep.
        if (clockwise) std::swap(a, b);
        mesh.addTriangle(centre, vertex(a, r, uv, c), vertex(b, r, uv, c));
    }
}
}  // namespace

// Without a sprite the rectangle keeps its size.
void Image::setNativeSize() {
    const Sprite* s = sprite_.get();
    if (!s) return;
    float k = unitsPerPixel(*s);
    UIRect::of(object()).setSize({s->width * k, s->height * k});
}

void Image::populateMesh(UIMesh& mesh, const Rect& rect) {
    const Sprite* s = sprite_.get();
    const Texture* texture = s && s->texture ? s->texture.get() : nullptr;
    UVRect uv = texture ? uvOf(s) : UVRect{};
    Color c = drawColor();
    mesh.setTexture(texture);

    // A sliced image with no texture or no border has nothing to slice and is stretched like a
    // simple one.
    if (type_ == Type::Sliced && texture && !(s->border == Vec4{})) {
        sliced(mesh, rect, *s, uv, c);
        return;
    }
    Rect r = preserveAspect_ && type_ != Type::Sliced ? fitAspect(rect, s) : rect;
    // A complete fill is one quad whatever the method.
    if (type_ != Type::Filled || fillAmount_ >= 1) {
        addPart(mesh, r, r, uv, c);
        return;
    }
    float f = clamp01(fillAmount_);
    if (f <= 0) return;
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            float w = r.width * f;
            // At amount 0.25 a width of 200 from x 0 draws 0 to 50, or 150 to 200 with origin 1.
            // Any other origin counts as the left.
            addPart(mesh, {fillOrigin_ == 1 ? r.x + r.width - w : r.x, r.y, w, r.height}, r, uv, c);
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * f;
            addPart(mesh, {r.x, fillOrigin_ == 1 ? r.y + r.height - h : r.y, r.width, h}, r, uv, c);
            break;
        }
        case FillMethod::Radial360:
            radial(mesh, r, f, fillOrigin_, fillClockwise_, uv, c);
            break;
    }
}

}  // namespace engine
