/*
 * Asks images for their triangles directly, without running a frame or drawing pixels, and
 * measures the result. summarize() reduces a mesh to triangle count, area and bounds and reports
 * wrong winding, while makeSprite() supplies sprites with a chosen region and border. The
 * parameterised cases cover partial fills; the single tests cover texture coordinates, sliced
 * borders, aspect ratio and vertex colour.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

struct MeshSummary {
    std::size_t triangles = 0;
    float area = 0;
    // The bounds start inside out, so the first vertex replaces both. For an empty mesh they stay
    // that way and mean nothing.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
};

// Area and bounds work as a pair: a gap lowers the area and an overlap raises it, even where the
// bounds still look right.
MeshSummary summarize(const UIMesh& m) {
    MeshSummary s;
    s.triangles = m.triangleCount();
    const auto& v = m.vertices();
    // Vertices come in threes with no index list. Writing i + 2 < size, not i < size - 2, keeps
    // the unsigned size from wrapping round on an empty mesh.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Twice the signed area, positive when counter-clockwise with y up. For (0, 0), (200, 0),
        // (200, 100) it is 200 * 100 - 0 * 200 = 20000, so the area is 10000.
        float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // The small negative limit lets rounding in very thin triangles pass.
        EXPECT_GE(twice, -1e-3f) << "triangle " << i / 3 << " is clockwise";
        s.area += std::fabs(twice) * 0.5f;
    }
    for (const UIVertex& x : v) {
        s.lo = {std::min(s.lo.x, x.position.x), std::min(s.lo.y, x.position.y)};
        s.hi = {std::max(s.hi.x, x.position.x), std::max(s.hi.y, x.position.y)};
    }
    return s;
}

// The region and border are in texels. The texture is plain white, as the tests look at
// coordinates and not at what is sampled.
Asset<Sprite> makeSprite(int texW, int texH, Rect region, Vec4 border = {}) {
    auto tex = std::make_shared<Texture>(Texture::filled(texW, texH, {1, 1, 1, 1}));
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->x = region.x;
    s->y = region.y;
    s->width = region.width;
    s->height = region.height;
    s->border = border;
    return Asset<Sprite>(s, "test");
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // In these cases it is the fill amount times 20000, for radial fills as well.
    float area;   // of the 200 x 100 rectangle (20000)
    Vec2 lo, hi;  // bounds of what is drawn
};

class FilledImage : public uitest::UITest, public testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, DrawsThePartTheFillAsksFor) {
    const FillCase& c = GetParam();
    Image& image = element("fill", {0, 0, 200, 100});
    image.setType(Image::Type::Filled);
    image.setFillMethod(c.method);
    image.setFillOrigin(c.origin);
    image.setFillClockwise(c.clockwise);
    image.setFillAmount(c.amount);
    UIMesh mesh;
    image.populateMesh(mesh, {0, 0, 200, 100});
    MeshSummary s = summarize(mesh);
    EXPECT_NEAR(s.area, c.area, 0.5f);
    // An empty fill must give no triangles at all, not flat ones. The bounds are then unset, so
    // the test stops here.
    if (c.area == 0) {
        EXPECT_EQ(s.triangles, 0u);
        return;
    }
    EXPECT_NEAR(s.lo.x, c.lo.x, 1e-3f);
    EXPECT_NEAR(s.lo.y, c.lo.y, 1e-3f);
    EXPECT_NEAR(s.hi.x, c.hi.x, 1e-3f);
    EXPECT_NEAR(s.hi.y, c.hi.y, 1e-3f);
}

using M = Image::FillMethod;
// Linear fills start at the left or bottom for origin 0 and at the right or top for 1; radial ones
// count bottom, right, top, left from 0 to 3. RadialEighthLeft is the triangle (100, 50), (0, 50),
// (0, 100) with area 2500. A true 45 degree ray would leave through the top edge at x = 50 and
// give 3750, so the sweep is measured as on a square stretched to the rectangle.
// RadialThreeQuartersRight has the bounds of a full image, so only its area tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImage,
    testing::Values(FillCase{"HorizontalEmpty", M::Horizontal, 0, true, 0, 0, {}, {}},
                    FillCase{"HorizontalHalfFromLeft", M::Horizontal, 0, true, 0.5f, 10000, {0, 0}, {100, 100}},
                    FillCase{"HorizontalHalfFromRight", M::Horizontal, 1, true, 0.5f, 10000, {100, 0}, {200, 100}},
                    FillCase{"HorizontalFull", M::Horizontal, 0, true, 1, 20000, {0, 0}, {200, 100}},
                    FillCase{"VerticalEmpty", M::Vertical, 0, true, 0, 0, {}, {}},
                    FillCase{"VerticalHalfFromBottom", M::Vertical, 0, true, 0.5f, 10000, {0, 0}, {200, 50}},
                    FillCase{"VerticalHalfFromTop", M::Vertical, 1, true, 0.5f, 10000, {0, 50}, {200, 100}},
                    FillCase{"VerticalFull", M::Vertical, 1, true, 1, 20000, {0, 0}, {200, 100}},
                    FillCase{"RadialEmpty", M::Radial360, 0, true, 0, 0, {}, {}},
                    // From the bottom, clockwise on the screen: the left half.
                    FillCase{"RadialHalfBottomClockwise", M::Radial360, 0, true, 0.5f, 10000, {0, 0}, {100, 100}},
                    FillCase{"RadialHalfBottomCounter", M::Radial360, 0, false, 0.5f, 10000, {100, 0}, {200, 100}},
                    // From the top, clockwise a quarter: the upper-right quarter.
                    FillCase{"RadialQuarterTop", M::Radial360, 2, true, 0.25f, 5000, {100, 50}, {200, 100}},
                    // An eighth from the left reaches the upper-left corner.
                    FillCase{"RadialEighthLeft", M::Radial360, 3, true, 0.125f, 2500, {0, 50}, {100, 100}},
                    FillCase{"RadialThreeQuartersRight", M::Radial360, 1, false, 0.75f, 15000, {0, 0}, {200, 100}},
                    FillCase{"RadialFull", M::Radial360, 0, true, 1, 20000, {0, 0}, {200, 100}}),
    [](const auto& p) { return std::string(p.param.name); });

class ImageMeshTest : public uitest::UITest {};

TEST_F(ImageMeshTest, FillOutsideTheRangeIsClamped) {
    Image& image = element("i", {0, 0, 10, 10});
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1);
    image.setFillAmount(-2);
    EXPECT_EQ(image.fillAmount(), 0);
}

TEST_F(ImageMeshTest, TextureCoordinatesFollowTheSpritesRegion) {
    Image& image = element("i", {0, 0, 200, 100});
    // Region x 10..50, y 20..80 of a 100 x 100 texture: u 0.1..0.5, v 0.2..0.8.
    image.setSprite(makeSprite(100, 100, {10, 20, 40, 60}));
    image.setType(Image::Type::Filled);
    // Method and origin stay at their defaults, which must draw the left half. The largest u is
    // then 0.1 + 0.5 * 0.4 = 0.3.
    image.setFillAmount(0.5f);
    UIMesh mesh;
    image.populateMesh(mesh, {0, 0, 200, 100});
    ASSERT_EQ(mesh.runs().size(), 1u);
    EXPECT_EQ(mesh.runs()[0].texture, image.sprite()->texture.get());
    float maxU = 0;
    for (const UIVertex& v : mesh.vertices()) {
        maxU = std::max(maxU, v.uv.x);
        if (v.position == Vec2{0, 0}) {
            EXPECT_FLOAT_EQ(v.uv.x, 0.1f);
            EXPECT_FLOAT_EQ(v.uv.y, 0.8f);  // the bottom of the region (v runs down)
        }
    }
    EXPECT_FLOAT_EQ(maxU, 0.3f);  // half way across the region
}

TEST_F(ImageMeshTest, SlicedKeepsItsBordersAndShrinksThemToFit) {
    Image& image = element("i", {0, 0, 200, 100});
    image.setSprite(makeSprite(30, 30, {0, 0, 30, 30}, {10, 10, 10, 10}));
    image.setType(Image::Type::Sliced);
    UIMesh mesh;
    image.populateMesh(mesh, {0, 0, 200, 100});
    MeshSummary s = summarize(mesh);
    // Borders of 10 cut the 30 x 30 sprite into nine pieces of two triangles each.
    EXPECT_EQ(s.triangles, 18u);
    EXPECT_NEAR(s.area, 20000, 0.5f);
    // The lower-left corner piece is 10 x 10 and holds the corner of the texture.
    bool cornerFound = false;
    // The inner point of that corner is 10 of 30 texels in from each side: u = 1/3, and v = 1 -
    // 1/3 = 2/3 because v runs down.
    for (const UIVertex& v : mesh.vertices())
        if (v.position == Vec2{10, 10}) {
            cornerFound = true;
            EXPECT_NEAR(v.uv.x, 1 / 3.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 2 / 3.0f, 1e-5f);
        }
    EXPECT_TRUE(cornerFound);

    // Emptied first, so the second summary counts only the new triangles.
    mesh.clear();
    // Two borders need 20 units where there are 10, so each shrinks to 5. The four 5 x 5 corners
    // fill the area of 100 and leave nothing between them.
    image.populateMesh(mesh, {0, 0, 10, 10});  // smaller than both borders
    s = summarize(mesh);
    EXPECT_EQ(s.triangles, 8u);  // four corners, no middle
    EXPECT_NEAR(s.area, 100, 1e-3f);
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    Image& image = element("i", {0, 0, 100, 100});
    image.setSprite(makeSprite(100, 50, {0, 0, 100, 50}));
    image.setPreserveAspect(true);
    UIMesh mesh;
    // element() sets the UIRect's pivot to its lower-left corner, so the centring expected here
    // follows from the rectangle passed in, whose origin is its middle. A 2:1 sprite fits at 100 x
    // 50, which gives y -25..25.
    image.populateMesh(mesh, {-50, -50, 100, 100});  // centre pivot
    MeshSummary s = summarize(mesh);
    EXPECT_EQ(s.lo, (Vec2{-50, -25}));
    EXPECT_EQ(s.hi, (Vec2{50, 25}));
}

TEST_F(ImageMeshTest, ColourTimesTintOnEveryVertex) {
    Image& image = element("i", {0, 0, 10, 10});
    image.setColor({1, 0.5f, 0.25f, 1});
    image.setTint({0.5f, 0.5f, 1, 0.5f});
    UIMesh mesh;
    image.populateMesh(mesh, {0, 0, 10, 10});
    // Without this an empty mesh would pass the loop unchecked and runs()[0] would have nothing to
    // read.
    ASSERT_FALSE(mesh.empty());
    // Channel by channel: 1 * 0.5, 0.5 * 0.5, 0.25 * 1 and 1 * 0.5. These values are exact in
    // binary, so plain equality works.
    for (const UIVertex& v : mesh.vertices()) EXPECT_EQ(v.color, (Color{0.5f, 0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(mesh.runs()[0].texture, nullptr);  // no sprite: plain colour
}

}  // namespace
