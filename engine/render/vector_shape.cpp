/*
 * Turns a JSON drawing of simple shapes into a sprite with a texture of its own. DrawingReader
 * checks the document, works out the frame (size, pivot, borders), then walks the shapes depth
 * first, flattening curves to polygons and mapping them to texture pixels as a list of paint
 * operations. DrawingRaster keeps that frame and hands the operations to a painter, which can work
 * in portions before finish() attaches the texture. drawingFrame stops after the first step and
 * paints nothing.
 */
#include "engine/render/vector_shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/content/reflection.h"
#include "engine/render/detail/coverage.h"
#include "engine/render/detail/drawing_painter.h"

namespace engine {

namespace {

using detail::Contour;

constexpr int kMaxTextureSide = 4096;
constexpr float kTolerance = 0.1f;  // pixels a flattened curve may stray from the true one

// p' = (a x + c y + tx, b x + d y + ty)
struct Affine {
    // The defaults are the identity, so a group without scale, rotate or offset leaves its shapes
    // as they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Order matters: scale by 2 then translate by 10 takes x = 3 to 16, while the other way round
    // gives 26.
    Affine then(const Affine& o) const {  // o after this
        return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    static Affine translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine rotate(float degrees) {
        // y points down, so a positive angle turns clockwise on screen.
        float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine rotateAbout(float degrees, Vec2 centre) {
        return translate(-centre).then(rotate(degrees)).then(translate(centre));
    }
    // How much lengths grow: for line widths (the mean) and for curve detail (the most).
    float meanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
    // Takes the longer image of the two unit axes: a scale of (2, 3) gives 3 here, and about 2.45
    // from meanScale().
    float maxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

using detail::Gradient;
using detail::Paint;
using detail::PaintOp;

// --- Curves, flattened ---

int arcSegments(float radiusPx, float sweepRadians) {
    if (radiusPx <= kTolerance) return 2;
    // A chord spanning an angle s strays r * (1 - cos(s / 2)) from its arc; this solves for s at
    // the tolerance. With a radius of 10 pixels s is about 0.283, so a full circle takes 23
    // segments. For a huge radius acos reaches 0, and the floor of 1e-3 below keeps the division
    // finite.
    float step = 2 * std::acos(std::max(-1.0f, 1 - kTolerance / radiusPx));
    int n = static_cast<int>(std::ceil(std::fabs(sweepRadians) / std::max(step, 1e-3f)));
    return std::clamp(n, 2, 512);
}

// Adds n + 1 points, both ends included. Radii are in drawing units, and detailScale turns them
// into pixels only to choose the number of segments.
void appendArc(Contour& out, Vec2 centre, Vec2 radii, float start, float sweep, float detailScale) {
    int n = arcSegments(std::max(radii.x, radii.y) * detailScale, sweep);
    for (int i = 0; i <= n; ++i) {
        float t = start + sweep * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({centre.x + radii.x * std::cos(t), centre.y + radii.y * std::sin(t)});
    }
}

Contour ellipse(Vec2 c, Vec2 r, float detailScale) {
    // Corners a little outside the curve, so that the polygon has the
    // ellipse's area rather than less.
    const int n = arcSegments(std::max(r.x, r.y) * detailScale, 2 * kPi);
    const float step = 2 * kPi / static_cast<float>(n);
    const float grow = std::sqrt(step / std::sin(step));
    Contour out;
    // The point at a full turn is left out, as it would repeat the first corner of a closed
    // contour.
    for (int i = 0; i < n; ++i) {
        float t = step * static_cast<float>(i);
        out.push_back({c.x + r.x * grow * std::cos(t), c.y + r.y * grow * std::sin(t)});
    }
    return out;
}

Contour roundedRect(float x, float y, float w, float h, float radius, float detailScale) {
    // A radius above half the shorter side is cut down, so a 100 by 20 rectangle asked for 30 gets
    // 10. Width and height must not be negative, or the bounds given to clamp would be out of
    // order; drawShape checks this first.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Contour out;
    // With y pointing down, -90 degrees is straight up, so the arcs run clockwise on screen from
    // the top right corner. The straight sides need no points of their own: they join the end of
    // one arc to the start of the next.
    appendArc(out, {x + w - r, y + r}, {r, r}, -kPi / 2, kPi / 2, detailScale);
    appendArc(out, {x + w - r, y + h - r}, {r, r}, 0, kPi / 2, detailScale);
    appendArc(out, {x + r, y + h - r}, {r, r}, kPi / 2, kPi / 2, detailScale);
    appendArc(out, {x + r, y + r}, {r, r}, kPi, kPi / 2, detailScale);
    return out;
}

// A centripetal Catmull-Rom curve through the points: no loops or cusps
// between unevenly spaced points.
Contour smoothThrough(const Contour& pts, bool closed, float detailScale) {
    const std::size_t n = pts.size();
    // Two points or fewer have no bend to smooth, so a two-point line stays straight.
    if (n < 3) return pts;
    auto point = [&](long i) -> Vec2 {
        long sn = static_cast<long>(n);
        // A closed curve wraps around. The second remainder is for negative indices: -1 % 5 is -1
        // in C++, and adding 5 makes it 4, the last point.
        if (closed) return pts[static_cast<std::size_t>(((i % sn) + sn) % sn)];
        // An open curve has no neighbour beyond its ends, so one is made by mirroring: points at x
        // = 0 and 10 give a point at -10 before them. The end segments then have the four points
        // they need.
        if (i < 0) return pts[0] * 2 - pts[1];
        if (i >= sn) return pts[n - 1] * 2 - pts[n - 2];
        return pts[static_cast<std::size_t>(i)];
    };
    Contour out;
    long segments = static_cast<long>(closed ? n : n - 1);
    for (long i = 0; i < segments; ++i) {
        Vec2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        // Knots lie apart by the square root of the distance between points, which is what makes
        // the curve centripetal. The floor of 1e-3 keeps repeated points from causing a division
        // by zero below.
        auto knot = [](Vec2 a, Vec2 b) { return std::max(std::sqrt((b - a).length()), 1e-3f); };
        float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        // About one step for 3 pixels of straight distance: 60 pixels take 20 steps. Close points
        // still get 4, and distant ones no more than 64.
        int steps = std::clamp(static_cast<int>((p2 - p1).length() * detailScale / 3), 4, 64);
        for (int s = 0; s < steps; ++s) {
            // Runs from t1, where the result is p1 itself, and stops one step short of t2. The
            // next segment begins with p2, so the curve passes through the given points without
            // doubling them.
            float t = t1 + (t2 - t1) * static_cast<float>(s) / static_cast<float>(steps);
            // Repeated linear blending: three blends of neighbouring points become two, then one.
            // The divisors are knot differences, which the floor above keeps over zero.
            Vec2 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            Vec2 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            Vec2 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            Vec2 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            Vec2 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            out.push_back(b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
        }
    }
    // The loop leaves out the end of the last segment. On a closed curve that is the first point
    // again, but an open one would stop short without this.
    if (!closed) out.push_back(pts.back());
    return out;
}

// --- Reading ---

class DrawingReader {
  public:
    // Keeps a reference, so the context must outlive the reader. A reader serves one drawing,
    // since the palette and the operations gather in its members. The checks count on the path's
    // fail() and expected() not returning, as the code after them uses the values without testing
    // again.
    explicit DrawingReader(ReadContext& ctx) : ctx_(ctx) {}

    // The sprite of the drawing at `scale` times its resolution, without its
    // texture; `pixelScale` becomes the texture pixels per drawing unit.
    Sprite frame(const Json& doc, float scale, float& pixelScale) {
        if (!doc.is_object()) path().expected("a drawing {\"size\": [w, h], \"shapes\": [...]}", doc);
        allowKeys(doc, {"size", "resolution", "pixelsPerUnit", "pivot", "border", "colors", "shapes"});
        if (!doc.contains("size")) path().fail("a drawing needs \"size\": [width, height] in drawing units");
        Vec2 size = positivePair(doc, "size");
        float resolution = number(doc, "resolution", 1.0f);
        if (!(resolution > 0)) at("resolution", [&] { path().expected("a number above 0", doc["resolution"]); });
        float ppu = number(doc, "pixelsPerUnit", 100.0f);
        if (!(ppu > 0)) at("pixelsPerUnit", [&] { path().expected("a number above 0", doc["pixelsPerUnit"]); });
        Vec2 pivot = doc.contains("pivot") ? pair(doc, "pivot") : Vec2{0.5f, 0.5f};
        Vec4 border{};
        if (doc.contains("border"))
            at("border", [&] {
                FieldTraits<Vec4>::read(doc["border"], border, ctx_);
                finite(doc["border"], {border.x, border.y, border.z, border.w});
            });

        // The authored size is checked, whatever the screen: content that
        // works on one phone works on all.
        const float fw = size.x * resolution, fh = size.y * resolution;
        // Sides of 1e6 or more become -1 before lround sees them, as it has no defined result for
        // values a long cannot hold. The range check then refuses them like any other bad size.
        const long aw = fw < 1e6f ? std::lround(fw) : -1, ah = fh < 1e6f ? std::lround(fh) : -1;
        if (aw < 1 || ah < 1 || aw > kMaxTextureSide || ah > kMaxTextureSide)
            at("size", [&] {
                path().fail("the texture would be " + std::to_string(aw) + " x " + std::to_string(ah) +
                            " pixels; keep size times resolution between 1 and " + std::to_string(kMaxTextureSide));
            });
        // The screen's scale enters only after the authored size has passed. A scaled side is
        // clamped rather than refused: 3000 pixels at scale 2 become 4096, and a tiny side stays
        // at least 1.
        pixelScale = resolution * scale;
        auto side = [&](float units) {
            return static_cast<float>(
                std::clamp(std::lround(units * pixelScale), 1L, static_cast<long>(kMaxTextureSide)));
        };

        Sprite s;
        s.width = side(size.x);
        s.height = side(size.y);
        s.pivot = pivot;
        // Grows with the pixels so that the size in the world holds: 100 units at 100 per unit
        // make 1 world unit, and at a pixelScale of 2 that is 200 pixels at 200 per unit. Borders
        // are in pixels as well and scale alike.
        s.pixelsPerUnit = ppu * pixelScale;
        s.border = {border.x * pixelScale, border.y * pixelScale, border.z * pixelScale, border.w * pixelScale};
        return s;
    }

    // Checks the whole drawing and lists what it paints, in texture pixels.
    std::vector<PaintOp> read(const Json& doc, float scale, Sprite& frameOut) {
        float pixelScale = 1;
        frameOut = frame(doc, scale, pixelScale);
        width_ = static_cast<int>(frameOut.width);
        height_ = static_cast<int>(frameOut.height);
        // The palette has to be read before the shapes, because color() looks names up at once and
        // fails on one it does not know. The order of the keys in the document does not matter.
        if (doc.contains("colors")) at("colors", [&] { readPalette(doc["colors"]); });
        if (doc.contains("shapes")) {
            at("shapes", [&] {
                const Json& shapes = doc["shapes"];
                if (!shapes.is_array()) path().expected("a list of shapes", shapes);
                // The outermost transform turns drawing units into texture pixels, and groups put
                // their own in front of it.
                drawList(shapes, Affine::scale({pixelScale, pixelScale}), 1.0f);
            });
        }
        // Moving the list out leaves the reader spent; it is not meant to read a second drawing.
        return std::move(ops_);
    }

  private:
    JsonPath& path() { return ctx_.path; }

    template <class F>
    void at(const std::string& key, F&& f) {
        // While f runs the key is part of the path, so a failure inside it is reported at that
        // place in the document.
        JsonPath::Scope s(ctx_.path, key);
        f();
    }
    template <class F>
    void at(std::size_t index, F&& f) {
        JsonPath::Scope s(ctx_.path, index);
        f();
    }

    void allowKeys(const Json& obj, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            // Any object checked here may carry a "comment", so notes can stay in the drawing.
            if (it.key() == "comment") continue;
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (known) continue;
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            at(it.key(), [&] { path().fail("unknown key '" + it.key() + "' here (known: " + list + ")"); });
        }
    }

    // Numbers too large for a float read as infinite; no drawing needs them.
    void finite(const Json& v, std::initializer_list<float> values) {
        for (float f : values)
            if (!std::isfinite(f)) path().expected("numbers of a sensible size", v);
    }

    float number(const Json& obj, const char* key, float fallback) {
        if (!obj.contains(key)) return fallback;
        float v = 0;
        at(key, [&] {
            FieldTraits<float>::read(obj[key], v, ctx_);
            finite(obj[key], {v});
        });
        return v;
    }

    // A width or a radius: a negative one would paint inside out.
    float nonNegative(const Json& obj, const char* key, float fallback) {
        float v = number(obj, key, fallback);
        if (v < 0) at(key, [&] { path().expected("a number of 0 or more", obj[key]); });
        return v;
    }

    Vec2 pair(const Json& obj, const char* key) {
        Vec2 v;
        at(key, [&] {
            FieldTraits<Vec2>::read(obj[key], v, ctx_);
            finite(obj[key], {v.x, v.y});
        });
        return v;
    }

    Vec2 positivePair(const Json& obj, const char* key) {
        Vec2 v = pair(obj, key);
        if (!(v.x > 0 && v.y > 0)) at(key, [&] { path().expected("two numbers above 0", obj[key]); });
        return v;
    }

    // `count` numbers, with a description of what they mean for messages.
    std::vector<float> numbers(const Json& v, std::size_t count, const char* what) {
        if (!v.is_array() || v.size() != count) path().expected(what, v);
        std::vector<float> out;
        for (const auto& n : v) {
            if (!n.is_number()) path().expected(what, v);
            out.push_back(n.get<float>());
            finite(v, {out.back()});
        }
        return out;
    }

    Contour points(const Json& v, std::size_t minimum) {
        const std::string what = "a list of at least " + std::to_string(minimum) + " points [[x, y], ...]";
        Contour out;
        if (!v.is_array()) path().expected(what, v);
        // The first element decides the form: [0, 0, 10, 0, 10, 10] is a flat list of three
        // points, anything else is read as pairs. An empty list takes the second branch and fails
        // at the minimum count.
        if (!v.empty() && v[0].is_number()) {
            if (v.size() % 2 != 0) path().expected(what + " or a flat list [x0, y0, x1, y1, ...]", v);
            for (std::size_t i = 0; i < v.size(); i += 2) {
                if (!v[i].is_number() || !v[i + 1].is_number()) path().expected(what, v);
                out.push_back({v[i].get<float>(), v[i + 1].get<float>()});
                finite(v, {out.back().x, out.back().y});
            }
        } else {
            for (std::size_t i = 0; i < v.size(); ++i) {
                Vec2 p;
                at(i, [&] {
                    FieldTraits<Vec2>::read(v[i], p, ctx_);
                    finite(v[i], {p.x, p.y});
                });
                out.push_back(p);
            }
        }
        if (out.size() < minimum) path().expected(what, v);
        return out;
    }

    void readPalette(const Json& v) {
        if (!v.is_object()) path().expected("an object of named colours {\"skin\": \"#f2c18d\"}", v);
        for (auto it = v.begin(); it != v.end(); ++it)
            at(it.key(), [&] {
                // Read directly and not through color(), so an entry cannot refer to another entry
                // by name.
                Color c;
                FieldTraits<Color>::read(it.value(), c, ctx_);
                palette_[it.key()] = c;
            });
    }

    Color color(const Json& v) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // Palette names come first, so a name that looks like a hex colour still means its
            // palette entry.
            if (auto it = palette_.find(s); it != palette_.end()) return it->second;
            if ((s.size() == 4 || s.size() == 5) && s[0] == '#') {
                // "#rgb" and "#rgba": each digit doubled.
                std::string full = "#";
                // "#f80" becomes "#ff8800", and a fourth digit doubles into the alpha.
                for (std::size_t i = 1; i < s.size(); ++i) full += std::string(2, s[i]);
                Color c;
                FieldTraits<Color>::read(Json(full), c, ctx_);
                return c;
            }
            if (s.empty() || s[0] != '#') {
                std::string names;
                for (const auto& [n, c] : palette_) names += (names.empty() ? "" : ", ") + n;
                path().fail("'" + s + "' is not a colour name in \"colors\"" +
                            (names.empty() ? std::string(" (there are none)") : " (" + names + ")") +
                            "; or give \"#rrggbb\"");
            }
        }
        Color c;
        FieldTraits<Color>::read(v, c, ctx_);
        return c;
    }

    // With neither "fill" nor "gradient" the result has present false, and the caller decides
    // whether that is an error.
    Paint paint(const Json& shape, const Affine& toPixels) {
        Paint p;
        if (shape.contains("fill") && shape.contains("gradient"))
            at("gradient", [&] { path().fail("give either \"fill\" or \"gradient\", not both"); });
        if (shape.contains("fill")) {
            at("fill", [&] { p.color = color(shape["fill"]); });
            p.present = true;
        } else if (shape.contains("gradient")) {
            at("gradient", [&] {
                const Json& g = shape["gradient"];
                const char* what = "a gradient {\"from\": [x, y], \"to\": [x, y], \"colors\": [c0, c1]}";
                if (!g.is_object() || !g.contains("from") || !g.contains("to") || !g.contains("colors"))
                    path().expected(what, g);
                allowKeys(g, {"from", "to", "colors"});
                // Gradient ends go through the same transform as the outline, the shape's own
                // rotation included, so the colours turn and scale with the shape.
                p.gradient.from = toPixels(pair(g, "from"));
                p.gradient.to = toPixels(pair(g, "to"));
                at("colors", [&] {
                    const Json& cs = g["colors"];
                    if (!cs.is_array() || cs.empty()) path().expected("a list of colours", cs);
                    for (std::size_t i = 0; i < cs.size(); ++i)
                        at(i, [&] { p.gradient.colors.push_back(color(cs[i])); });
                });
            });
            p.present = true;
            p.isGradient = true;
        }
        return p;
    }

    void drawList(const Json& shapes, const Affine& transform, float opacity) {
        for (std::size_t i = 0; i < shapes.size(); ++i) at(i, [&] { drawShape(shapes[i], transform, opacity); });
    }

    // Checks one shape and adds what it paints: a group goes back into drawList, other kinds
    // become at most two operations, a body and an outline. Points stay in drawing units until the
    // shape is complete and are mapped to pixels in one go.
    void drawShape(const Json& s, const Affine& transform, float parentOpacity) {
        static const char* kinds[] = {"rect", "circle", "ellipse", "polygon", "line", "group"};
        const char* kind = nullptr;
        if (s.is_object())
            for (const char* k : kinds)
                if (s.contains(k)) {
                    // Searching goes on after the first match so that a shape with two kinds is
                    // reported, not read as whichever comes first in the list.
                    if (kind)
                        path().fail(std::string("a shape has one kind; this one has both \"") + kind + "\" and \"" + k +
                                    "\"");
                    kind = k;
                }
        if (!kind) path().expected("a shape: an object with one of rect, circle, ellipse, polygon, line or group", s);
        const std::string k = kind;

        // Opacities multiply on the way down: 0.5 inside a group of 0.5 gives 0.25. The product is
        // stored with each operation and nothing of the group is passed on, so shapes overlapping
        // in a faded group are faded one by one.
        float opacity = parentOpacity * std::clamp(number(s, "opacity", 1.0f), 0.0f, 1.0f);
        if (k == "group") {
            allowKeys(s, {"group", "offset", "scale", "rotate", "opacity"});
            Affine local;
            if (s.contains("scale")) {
                Vec2 sc;
                at("scale", [&] {
                    const Json& v = s["scale"];
                    if (v.is_number())
                        sc = {v.get<float>(), v.get<float>()};
                    else
                        FieldTraits<Vec2>::read(v, sc, ctx_);
                    finite(v, {sc.x, sc.y});
                });
                // Scale, then rotation, then offset, whatever the order of the keys, so a group's
                // offset is neither scaled nor turned by that group. With scale 2, rotate 90 and
                // offset [10, 0], the point (1, 0) goes to (2, 0), (0, 2) and at last (10, 2).
                local = local.then(Affine::scale(sc));
            }
            local = local.then(Affine::rotate(number(s, "rotate", 0)));
            if (s.contains("offset")) local = local.then(Affine::translate(pair(s, "offset")));
            at("group", [&] {
                if (!s["group"].is_array()) path().expected("a list of shapes", s["group"]);
                // The group's own transform acts first and the enclosing ones after it.
                drawList(s["group"], local.then(transform), opacity);
            });
            return;
        }

        const bool isLine = k == "line";
        // Built for the kind at hand, so that "radius" on a circle or "width" on a polygon is
        // refused rather than quietly ignored.
        std::vector<const char*> keys = {kind, "fill", "gradient", "outline", "outlineWidth", "opacity", "rotate"};
        if (k == "rect") keys.push_back("radius");
        if (k == "polygon" || isLine) keys.push_back("smooth");
        if (isLine) keys.push_back("width");
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() == "comment") continue;
            if (std::find_if(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }) != keys.end())
                continue;
            std::string list;
            for (const char* key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
            at(it.key(), [&] { path().fail("unknown key '" + it.key() + "' for a " + k + " (known: " + list + ")"); });
        }

        // Curves are flattened in drawing units, so they need the scale to pixels to get enough
        // points. The larger scale is used so that a stretched shape does not show corners along
        // its longer axis.
        const float detail = transform.maxScale();
        bool smooth = false;
        if (s.contains("smooth")) at("smooth", [&] { FieldTraits<bool>::read(s["smooth"], smooth, ctx_); });
        Contour shape;  // drawing units, before the shape's own rotation
        // Read outside the scope of the shape's kind below, so a bad value is reported under
        // "radius" and not inside "rect".
        const float radius = k == "rect" ? nonNegative(s, "radius", 0) : 0;
        at(k, [&] {
            const Json& v = s[k];
            if (k == "rect") {
                auto r = numbers(v, 4, "[x, y, width, height]");
                if (r[2] < 0 || r[3] < 0)
                    path().expected("[x, y, width, height] with a width and height of 0 or more", v);
                shape = roundedRect(r[0], r[1], r[2], r[3], radius, detail);
            } else if (k == "circle") {
                auto c = numbers(v, 3, "[cx, cy, r]");
                if (c[2] < 0) path().expected("[cx, cy, r] with a radius of 0 or more", v);
                shape = ellipse({c[0], c[1]}, {c[2], c[2]}, detail);
            } else if (k == "ellipse") {
                auto e = numbers(v, 4, "[cx, cy, rx, ry]");
                if (e[2] < 0 || e[3] < 0) path().expected("[cx, cy, rx, ry] with radii of 0 or more", v);
                shape = ellipse({e[0], e[1]}, {e[2], e[3]}, detail);
            } else {
                shape = points(v, isLine ? 2 : 3);
                if (smooth) shape = smoothThrough(shape, !isLine, detail);
            }
        });

        Affine full = transform;
        if (s.contains("rotate")) {
            // The shape's own rotation turns about the middle of its bounding box: a rect [0, 0,
            // 10, 4] turned by 90 degrees about (5, 2) then covers x from 3 to 7 and y from -3 to
            // 7. Smoothed points count too, so bulges of the curve can shift this centre.
            float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
            for (Vec2 p : shape) {
                lo_x = std::min(lo_x, p.x);
                lo_y = std::min(lo_y, p.y);
                hi_x = std::max(hi_x, p.x);
                hi_y = std::max(hi_y, p.y);
            }
            full = Affine::rotateAbout(number(s, "rotate", 0), {(lo_x + hi_x) / 2, (lo_y + hi_y) / 2}).then(transform);
        }
        // Far outside the texture every point clips the same way; keep them finite.
        for (Vec2& p : shape) {
            p = full(p);
            p = {std::clamp(p.x, -1e6f, 1e6f), std::clamp(p.y, -1e6f, 1e6f)};
        }

        Paint fill = paint(s, full);
        bool hasOutline = s.contains("outline");
        Paint outline;
        if (hasOutline) {
            at("outline", [&] { outline.color = color(s["outline"]); });
            outline.present = true;
        }
        // Strokes get one width all along, even under an uneven scale: with a scale of (1, 4) the
        // mean is 2, and a width of 3 becomes 6 pixels. The value is read without an outline too,
        // so a bad one is still reported.
        float outlineWidth = nonNegative(s, "outlineWidth", 2.0f) * transform.meanScale();
        if (!fill.present && !hasOutline)
            path().fail("the " + k + " paints nothing: give it a \"fill\", a \"gradient\" or an \"outline\"");

        auto add = [&](PaintOp::Kind opKind, bool closed, float lineWidth, const Paint& p) {
            // Invisible shapes are dropped only here, after their checks, so a mistake in one does
            // not stay hidden until its opacity is raised.
            if (!p.present || opacity <= 0) return;
            // Takes a copy of the contour, as the body and the outline may both need it.
            ops_.push_back({opKind, {shape}, closed, lineWidth, p, opacity});
        };
        if (isLine) {
            if (!s.contains("width")) path().fail("a line needs a \"width\"");
            float width = nonNegative(s, "width", 1) * transform.meanScale();
            // A line's outline is a wider stroke added before the line itself: width 4 with
            // outline 1 gives a band of 6, of which 1 shows on either side. Added afterwards, it
            // would cover the line.
            if (hasOutline) add(PaintOp::Kind::Stroke, false, width + 2 * outlineWidth, outline);
            add(PaintOp::Kind::Stroke, false, width, fill);
            return;
        }
        add(PaintOp::Kind::Fill, true, 0, fill);
        // Closed shapes go the other way round: the outline follows the same contour and comes
        // after the fill.
        if (hasOutline) add(PaintOp::Kind::Stroke, true, outlineWidth, outline);
    }

    ReadContext& ctx_;
    std::map<std::string, Color> palette_;
    std::vector<PaintOp> ops_;
    int width_ = 0, height_ = 0;
};

}  // namespace

struct DrawingRaster::Impl {
    // Must stay declared before painter. Members are initialised in order of declaration, and
    // painter takes its size from sprite, since frame has been moved from by then.
    Sprite sprite;
    detail::DrawingPainter painter;
    Impl(Sprite frame, std::vector<PaintOp> ops)
        : sprite(std::move(frame)),
          painter(static_cast<int>(sprite.width), static_cast<int>(sprite.height), std::move(ops)) {}
};

// The whole drawing is read and checked here, so mistakes surface before any painting. The
// operations hold their own points and colours, and neither the reader nor the JSON is needed
// afterwards.
DrawingRaster::DrawingRaster(const Json& drawing, float scale) {
    ReadContext ctx;
    Sprite frame;
    std::vector<PaintOp> ops = DrawingReader(ctx).read(drawing, scale, frame);
    impl_ = std::make_unique<Impl>(std::move(frame), std::move(ops));
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it. A raster
// that was moved from has no Impl left, so the methods below must not be called on it.
DrawingRaster::~DrawingRaster() = default;
DrawingRaster::DrawingRaster(DrawingRaster&&) noexcept = default;
DrawingRaster& DrawingRaster::operator=(DrawingRaster&&) noexcept = default;

const Sprite& DrawingRaster::frame() const {
    return impl_->sprite;
}
std::size_t DrawingRaster::work() const {
    return impl_->painter.totalWork();
}
bool DrawingRaster::paint(std::size_t work) {
    return impl_->painter.paint(work);
}
bool DrawingRaster::finished() const {
    return impl_->painter.finished();
}
float DrawingRaster::progress() const {
    return impl_->painter.progress();
}

// The texture goes into a copy, so the sprite that frame() returns stays without one. The painter
// hands over its result here.
Sprite DrawingRaster::finish() {
    Sprite s = impl_->sprite;
    s.texture = std::make_shared<Texture>(impl_->painter.finish());
    return s;
}

// Calls finish() with no paint() before it, and so leaves the whole of the painting to the
// painter's finish().
Sprite rasterizeDrawing(const Json& drawing, float scale) {
    return DrawingRaster(drawing, scale).finish();
}

// Gives size, pivot and borders without a texture. Shapes and colours are not looked into, so a
// drawing that passes here can still fail when it is rasterised.
Sprite drawingFrame(const Json& drawing, float scale) {
    ReadContext ctx;
    float pixelScale = 1;
    return DrawingReader(ctx).frame(drawing, scale, pixelScale);
}

}  // namespace engine
