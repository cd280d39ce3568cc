/*
 * Renders small triangle lists into a texture in software and checks the pixels that come back.
 * Tests fill a draw list, pass it through the fixture's draw helper and compare 8-bit RGBA values,
 * exactly where coverage or repeatability is at stake and within a tolerance where blending or
 * filtering rounds. A list holds textures by pointer, so a texture must stay alive, at the same
 * address, until its list has been drawn. The rasterizer lives as long as the test, so later draws
 * meet whatever it kept from earlier ones.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/software_rasterizer.h"

using namespace engine;

namespace {

// Channels are ints because bytes would print as characters, and so that differences can be
// negative in the tolerance checks.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of Px.
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Px at(const Texture& t, int x, int y) {
    // Rows lie one after another from the top, four bytes a pixel: in a 16 wide texture, (8, 8)
    // starts at (8 * 16 + 8) * 4 = 544. The point must lie inside the texture, and the texture
    // must be RGBA, since a coverage texture has one byte per texel.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

void expectClose(Px actual, Px expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where << " " << actual;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where << " " << actual;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where << " " << actual;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where << " " << actual;
}

class RasterizerTest : public testing::Test {
  protected:
    // Each call draws into a fresh texture, so two results can be compared, while the list and the
    // rasterizer carry over from call to call.
    Texture draw(const DrawList& l, Color clear = {0, 0, 0, 1}, int w = 16, int h = 16) {
        Texture t = Texture::filled(w, h);
        rasterizer.draw(l, clear, t);
        return t;
    }
    int count(const Texture& t, Px p) {
        int n = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) n += at(t, x, y) == p;
        return n;
    }
    SoftwareRasterizer rasterizer;
    DrawList list;
};

TEST_F(RasterizerTest, ARectangleCoversExactlyThePixelsWhoseCentresItHolds) {
    list.addRect(2, 3, 5, 4, {1, 0, 0, 1});
    Texture t = draw(list);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixel x has its centre at x + 0.5, so a rectangle from 2 to 7 holds the centres 2.5
            // to 6.5, which are columns 2 to 6.
            bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
            EXPECT_EQ(at(t, x, y), inside ? (Px{255, 0, 0, 255}) : (Px{0, 0, 0, 255})) << x << "," << y;
        }
}

TEST_F(RasterizerTest, EdgesOnPixelCentresBelongToOneSideOnly) {
    // Half-pixel edges land on centres; a pixel is inside only on the top-left side.
    list.addRect(1.5f, 1.5f, 3, 3, {0, 1, 0, 1});
    Texture t = draw(list);
    // The rectangle runs from 1.5 to 4.5. Centres at 1.5, 2.5 and 3.5 count and the one at 4.5
    // does not, so 3 * 3 pixels are filled.
    EXPECT_EQ(count(t, {0, 255, 0, 255}), 9);
    EXPECT_EQ(at(t, 1, 1), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(t, 4, 4), (Px{0, 0, 0, 255}));
}

// Translucent triangles sharing edges: any pixel drawn twice or missed shows.
TEST_F(RasterizerTest, TrianglesThatShareEdgesDrawEachPixelOnce) {
    // Over black, one layer at half alpha gives about 128, a second would give about 192 and a gap
    // would stay 0, so the three outcomes can be told apart.
    const Color c{1, 1, 1, 0.5f};
    // The centre is off the pixel grid, so the seven shared edges cross pixels at uneven
    // fractions.
    const Vec2 centre{8.3f, 7.9f};
    for (int i = 0; i < 7; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / 7, a1 = 2 * kPi * static_cast<float>(i + 1) / 7;
        list.addTriangle({centre, {}, c}, {{centre.x + 7 * std::cos(a0), centre.y + 7 * std::sin(a0)}, {}, c},
                         {{centre.x + 7 * std::cos(a1), centre.y + 7 * std::sin(a1)}, {}, c});
    }
    Texture t = draw(list);
    // This pixel lies well inside the fan, next to its centre, and serves as the reference for a
    // single layer.
    Px once = at(t, 8, 8);
    EXPECT_NEAR(once.r, 128, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Px p = at(t, x, y);
            EXPECT_TRUE(p == once || p == (Px{0, 0, 0, 255})) << x << "," << y << " " << p;
        }
    // A seven-sided figure of radius 7 has an area of about 134 pixels; without this check an
    // almost empty picture would pass the loop above.
    EXPECT_GT(count(t, once), 100);
}

// One blend to try: the surface is cleared to one colour, the other is painted over it, and the
// result is given in bytes. Both colours are in straight alpha.
struct BlendCase {
    const char* name;
    Color clear, paint;
    Px expected;
};

class RasterizerBlendTest : public RasterizerTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(RasterizerBlendTest, TranslucentColourBlendsOverWhatIsThere) {
    list.addRect(0, 0, 4, 4, GetParam().paint);
    Texture t = draw(list, GetParam().clear, 4, 4);
    // Half red over blue gives 127.5 in both channels, which may round either way, hence the
    // tolerance of 1. Over nothing, the alpha becomes 128 while red stays 255, because the colour
    // is not left multiplied by its alpha.
    expectClose(at(t, 1, 1), GetParam().expected, 1, GetParam().name);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Blending, RasterizerBlendTest,
    testing::Values(BlendCase{"halfRedOverBlue", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
                    BlendCase{"quarterWhiteOverBlack", {0, 0, 0, 1}, {1, 1, 1, 0.25f}, {64, 64, 64, 255}},
                    BlendCase{"invisible", {0, 1, 0, 1}, {1, 0, 0, 0}, {0, 255, 0, 255}},
                    // Over a transparent surface the result is straight alpha.
                    BlendCase{"halfRedOverNothing", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}}),
    [](const testing::TestParamInfo<BlendCase>& i) { return std::string(i.param.name); });

TEST_F(RasterizerTest, TexturesAreSampledBilinearlyAndClampedAtTheirEdges) {
    // 2 x 2: red, green / blue, white.
    Texture tex = Texture::filled(2, 2);
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    tex.rgba.assign(std::begin(px), std::end(px));
    list.setTexture(&tex);
    list.addRect(0, 0, 2, 2, {1, 1, 1, 1});   // one pixel per texel
    list.addRect(4, 0, 8, 8, {1, 1, 1, 1});   // four pixels per texel
    list.addRect(0, 10, 2, 2, {1, 1, 0, 1});  // tinted yellow
    Texture t = draw(list);
    EXPECT_EQ(at(t, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(t, 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(t, 0, 1), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(t, 1, 1), (Px{255, 255, 255, 255}));
    // Scaled up: the outer pixels clamp to their texel, the inner ones mix.
    EXPECT_EQ(at(t, 4, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(t, 11, 7), (Px{255, 255, 255, 255}));
    // Pixel k's centre is (k + 0.5) / 4 texels in, so pixels 2 and 3 lie 1/8 and
    // 3/8 of the way from the red texel's centre to the green one's.
    expectClose(at(t, 4 + 2, 0), {223, 32, 0, 255}, 1, "1/8 towards green");
    // At 3/8 red is 255 * 5/8 = 159.4 and green 255 * 3/8 = 95.6; at 1/8 they are 223.1 and 31.9.
    expectClose(at(t, 4 + 3, 0), {159, 96, 0, 255}, 1, "3/8 towards green");
    // The vertex colour multiplies the texture.
    EXPECT_EQ(at(t, 0, 10), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(t, 1, 11), (Px{255, 255, 0, 255}));
    // Blue times a yellow tint leaves nothing in any colour channel, so the pixel is opaque black.
    EXPECT_EQ(at(t, 0, 11), (Px{0, 0, 0, 255}));
}

TEST_F(RasterizerTest, TransparentTexelsDoNotDarkenFilteredEdges) {
    // An opaque white texel beside a transparent black one.
    Texture tex = Texture::filled(2, 1);
    const std::uint8_t px[] = {255, 255, 255, 255, 0, 0, 0, 0};
    tex.rgba.assign(std::begin(px), std::end(px));
    list.setTexture(&tex);
    list.addRect(0, 0, 8, 1, {1, 1, 1, 1});
    Texture t = draw(list, {1, 1, 1, 1}, 8, 1);
    // Halfway between the texels, averaging colour apart from alpha would give mid grey at half
    // alpha, and over white that shows as 0.75. Weighting colour by alpha keeps it white, so the
    // edge vanishes into the background.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(t, x, 0), (Px{255, 255, 255, 255})) << x;
}

// A coverage (A8) texture draws exactly as the RGBA texture of white with the
// same alphas, whatever the tint, filtered, clamped at its edges and kept
// between frames until its revision changes.
struct CoverageCase {
    const char* name;
    Color topLeft, bottomRight;  // vertex colours of the quad's corners
};
class RasterizerCoverageTest : public RasterizerTest, public testing::WithParamInterface<CoverageCase> {};

TEST_P(RasterizerCoverageTest, ACoverageTextureDrawsAsWhiteWithItsAlpha) {
    constexpr int kSide = 5;
    Texture coverage = Texture::coverage(kSide, kSide);
    Texture white = Texture::filled(kSide, kSide, {1, 1, 1, 0});
    // Writes one alpha into both textures: the texel's only byte in the coverage texture, the
    // fourth of four in the white one. The revisions must go up with the bytes, as they tell the
    // rasterizer that what it kept is out of date.
    auto setAlpha = [&](int x, int y, std::uint8_t a) {
        const auto i = static_cast<std::size_t>(y * kSide + x);
        coverage.rgba[i] = a;
        white.rgba[i * 4 + 3] = a;
        ++coverage.revision;
        ++white.revision;
    };
    // The alphas jump between neighbours and wrap at 256, as at (4, 4), where 212 + 124 = 336
    // becomes 80. On a smooth or flat texture a filtering difference could go unnoticed.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) setAlpha(x, y, static_cast<std::uint8_t>((x * 53 + y * 31) % 256));
    const CoverageCase& c = GetParam();
    // Both textures go through the same skewed quad in a new list, so the texture is the sole
    // difference between two pictures.
    auto drawWith = [&](const Texture& tex) {
        DrawList l;
        l.setTexture(&tex);
        // Scaled up and past the texture's edges (uv outside 0..1 clamps).
        l.addQuad({{1, 2}, {-0.2f, -0.1f}, c.topLeft}, {{30, 1}, {1.3f, -0.1f}, c.topLeft},
                  {{29, 31}, {1.3f, 1.2f}, c.bottomRight}, {{2, 30}, {-0.2f, 1.2f}, c.bottomRight});
        return draw(l, {0.2f, 0.3f, 0.4f, 1}, 32, 32);
    };
    Texture expected = drawWith(white);
    EXPECT_EQ(drawWith(coverage).rgba, expected.rgba);
    // A glyph added to the page shows in the next frame.
    setAlpha(2, 2, 255);
    // The two texels held 168 and 221 before, so both edits are real changes.
    setAlpha(3, 2, 0);
    EXPECT_EQ(drawWith(coverage).rgba, drawWith(white).rgba);
    // The equality above would also hold if both textures were still drawn from their old
    // contents; this shows that the edit arrived.
    EXPECT_NE(drawWith(coverage).rgba, expected.rgba);
}

// The tints go from none, through one alpha and one colour for the whole quad, to corners that
// differ and must be interpolated.
INSTANTIATE_TEST_SUITE_P(Tints, RasterizerCoverageTest,
                         testing::Values(CoverageCase{"untinted", {1, 1, 1, 1}, {1, 1, 1, 1}},
                                         CoverageCase{"faded", {1, 1, 1, 0.6f}, {1, 1, 1, 0.6f}},
                                         CoverageCase{"coloured", {0.9f, 0.2f, 0.1f, 1}, {0.9f, 0.2f, 0.1f, 1}},
                                         CoverageCase{"varying", {0.1f, 0.8f, 0.3f, 0.9f}, {0.7f, 0.1f, 0.9f, 0.4f}}),
                         [](const testing::TestParamInfo<CoverageCase>& i) { return std::string(i.param.name); });

TEST_F(RasterizerTest, ClipRectanglesLimitWhatIsDrawn) {
    // A clip applies to what is added after it. This one is 4 wide and 2 high from (2, 3), so 8
    // pixels of the white rectangle remain: columns 2 to 5 in rows 3 and 4.
    list.setClip({2, 3, 4, 2});
    list.addRect(0, 0, 16, 16, {1, 1, 1, 1});
    // An empty clip lifts the limit.
    list.setClip({});
    list.addRect(10, 10, 2, 2, {0, 0, 1, 1});
    list.setClip({20, 20, 5, 5});  // outside the surface: nothing
    list.addRect(0, 0, 16, 16, {1, 0, 0, 1});
    Texture t = draw(list);
    EXPECT_EQ(count(t, {255, 255, 255, 255}), 8);
    EXPECT_EQ(at(t, 2, 3), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 5, 4), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 6, 4), (Px{0, 0, 0, 255}));
    EXPECT_EQ(count(t, {0, 0, 255, 255}), 4);
    EXPECT_EQ(count(t, {255, 0, 0, 255}), 0);
}

TEST_F(RasterizerTest, TrianglesOfEitherWindingAndOffTheSurfaceAreSafe) {
    // This triangle and the next wind in opposite directions.
    list.addTriangle({{1, 1}, {}, {1, 0, 0, 1}}, {{1, 9}, {}, {1, 0, 0, 1}}, {{9, 1}, {}, {1, 0, 0, 1}});
    list.addTriangle({{-1e9f, -5}, {}, {0, 1, 0, 1}}, {{1e9f, -5}, {}, {0, 1, 0, 1}}, {{0, 1e9f}, {}, {0, 1, 0, 1}});
    list.addTriangle({{-100, -100}, {}, {0, 0, 1, 1}}, {{-50, -100}, {}, {0, 0, 1, 1}},
                     {{-100, -50}, {}, {0, 0, 1, 1}});
    float nan = std::nanf("");
    // A NaN is unordered against every number, so range checks on this corner come out false
    // whichever way they are written.
    list.addTriangle({{nan, 0}, {}, {1, 1, 1, 1}}, {{4, 4}, {}, {1, 1, 1, 1}}, {{0, 4}, {}, {1, 1, 1, 1}});
    Texture t = draw(list);
    // The green triangle comes later in the list and reaches across the whole surface, yet red is
    // expected to remain: corners as far out as 1e9 must not paint over it.
    EXPECT_EQ(at(t, 2, 2), (Px{255, 0, 0, 255}));
    EXPECT_EQ(count(t, {0, 0, 255, 255}), 0);
}

TEST_F(RasterizerTest, ColoursInterpolateAcrossATriangle) {
    list.addQuad({{0, 0}, {}, {1, 0, 0, 1}}, {{16, 0}, {}, {0, 0, 1, 1}}, {{16, 1}, {}, {0, 0, 1, 1}},
                 {{0, 1}, {}, {1, 0, 0, 1}});
    Texture t = draw(list, {0, 0, 0, 1}, 16, 1);
    // The colour is taken at the pixel's centre, 0.5 / 16 = 1/32 of the way across: red is 255 *
    // 31/32 = 247 and blue 8. Pixel 8 is at 8.5 / 16, which gives 119.5 and 135.5.
    expectClose(at(t, 0, 0), {247, 0, 8, 255}, 1, "left");
    expectClose(at(t, 8, 0), {120, 0, 135, 255}, 1, "middle");
    expectClose(at(t, 15, 0), {8, 0, 247, 255}, 1, "right");
}

TEST_F(RasterizerTest, TheSameListGivesTheSamePixelsAndChangedTexturesAreSeen) {
    Texture tex = Texture::filled(4, 4, {0, 1, 0, 1});
    list.setTexture(&tex);
    list.addQuad({{0.3f, 0.7f}, {0, 0}, {1, 1, 1, 0.8f}}, {{15.1f, 2}, {1, 0}, {1, 1, 1, 0.8f}},
                 {{13, 15.5f}, {1, 1}, {1, 0.5f, 1, 0.8f}}, {{1, 12}, {0, 1}, {1, 1, 1, 0.8f}});
    Texture a = draw(list), b = draw(list);
    EXPECT_EQ(a.rgba, b.rgba);
    // The list still points at this object, so a copy remembered by address alone would be drawn
    // in the old green.
    tex = Texture::filled(4, 4, {1, 0, 0, 1});  // a new texture at the same address
    Texture c = draw(list);
    // Red at alpha 0.8 over black is about 204, while the old green texture would give 0.
    EXPECT_GT(at(c, 7, 7).r, 150);
}

TEST_F(RasterizerTest, BandsOnSeveralThreadsGiveTheSamePixelsAsOne) {
    Texture tex = Texture::filled(8, 8, {1, 0.5f, 0, 0.7f});
    // The fixed seed builds the same list on every run, so a failure can be repeated.
    RandomSource r(3);
    for (int i = 0; i < 300; ++i) {
        // Two triangles in three are textured and one in seven is clipped, so the state changes
        // many times along the list.
        list.setTexture(i % 3 ? &tex : nullptr);
        list.setClip(i % 7 == 0 ? ClipRect{r.range(0, 600), r.range(0, 300), 150, 90} : ClipRect{});
        // Corners reach 50 pixels past each side of the 700 by 400 surface.
        auto p = [&] { return Vec2{r.range(-50.0f, 750.0f), r.range(-50.0f, 450.0f)}; };
        Color c{r.value(), r.value(), r.value(), r.range(0.2f, 1.0f)};
        list.addTriangle({p(), {r.value(), r.value()}, c}, {p(), {r.value(), r.value()}, c},
                         {p(), {r.value(), r.value()}, {c.b, c.r, c.g, c.a}});
    }
    rasterizer.setThreadCount(1);
    Texture one = draw(list, {0.1f, 0.2f, 0.3f, 0.9f}, 700, 400);
    // 400 rows do not divide evenly by 7, so the bands cannot all be equally high.
    rasterizer.setThreadCount(7);
    Texture several = draw(list, {0.1f, 0.2f, 0.3f, 0.9f}, 700, 400);
    // The colours are translucent and overlap, so the result depends on drawing order: each band
    // has to keep the order of the list.
    EXPECT_TRUE(one.rgba == several.rgba);
}

}  // namespace
