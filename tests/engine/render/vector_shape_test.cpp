/*
 * Drawings written as JSON are painted into textures here and checked pixel by pixel, first by
 * calling the rasterizer directly, then through the resource loader, the disk cache and
 * asynchronous scene loads. The direct tests need no engine; the later ones use an engine fixture,
 * where the backend's screen size sets the scale at which a drawing is painted, so the backend
 * must be in place before the sprite is loaded. The cache tests restart the engine to force a
 * second load and keep one temporary folder across the restarts. Expected pixels come from
 * geometry worked out by hand, or from a second painting of the same JSON that must match byte for
 * byte.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/render/drawing_cache.h"
#include "engine/render/image_file.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/vector_shape.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Parsing goes through parseJson(), so that the error tests see mistakes in the JSON text and
// mistakes in the drawing alike, as a ContentError with a pointer.
Sprite draw(const char* json) {
    return rasterizeDrawing(parseJson(json));
}

// Groups inside groups, `levels` deep.
std::string nestedGroups(int levels) {
    // With levels = 1 the text is one "group" holding the circle. Each level opens an object and
    // an array, closed by one "]}", and the last "]}" closes "shapes" and the drawing itself.
    std::string text = R"({"size": [9, 9], "shapes": [)";
    for (int i = 0; i < levels; ++i) text += R"({"group": [)";
    text += R"({"circle": [1, 1, 1], "fill": "#fff"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}
// BadDrawing keeps a bare pointer into this string, so it has to live as long as the tests do. The
// depth is meant to draw a reported error instead of exhausting the call stack.
const std::string kDeepDrawing = nestedGroups(20000);

// Turns the float alpha back into its byte value. Rounding matters: a product such as 254.99 would
// be cut to 254 by a plain cast, and the exact comparisons with 255 would fail.
int alpha(const Sprite& s, int x, int y) {
    return static_cast<int>(std::lround(s.texture->pixel(x, y).a * 255));
}

// Alpha is the fourth byte of each RGBA pixel, hence the start at 3 and the step of 4. A fully
// covered pixel adds 1 and a half covered one 0.5, so the sum is the painted area in pixels.
double alphaSum(const Texture& t) {
    double sum = 0;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) sum += t.rgba[i] / 255.0;
    return sum;
}

TEST(VectorShapeTest, ACircleIsSolidInsideEmptyOutsideAndSmoothAtItsEdge) {
    Sprite s = draw(R"({"size": [64, 64], "shapes": [{"circle": [32, 32, 20], "fill": "#ff0000"}]})");
    ASSERT_TRUE(s.texture);
    EXPECT_EQ(s.texture->width, 64);
    EXPECT_EQ(s.texture->pixel(32, 32), (Color{1, 0, 0, 1}));
    EXPECT_EQ(alpha(s, 2, 2), 0);
    // Distances are taken from pixel centres: row 10 has its centre at y = 10.5, and 32 - 10.5 =
    // 21.5 is beyond the radius of 20 by more than a pixel's reach.
    EXPECT_EQ(alpha(s, 32, 10), 0);    // 21.5 px above the centre
    EXPECT_EQ(alpha(s, 32, 13), 255);  // 18.5 px above
    // Anti-aliased: the pixels the edge crosses are partly covered...
    int partial = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) partial += alpha(s, x, y) > 0 && alpha(s, x, y) < 255;
    // The circumference is about 126 pixels long, so a smooth edge must leave well over 100 partly
    // covered pixels, while a hard edge would leave none.
    EXPECT_GT(partial, 100);
    // ...and the coverage adds up to the circle's area.
    EXPECT_NEAR(alphaSum(*s.texture), 400 * 3.14159265, 400 * 3.14159265 * 0.005);
    // Edge pixels keep the fill's colour, not a darker one.
    Color edge = s.texture->pixel(32, 12);
    // The circle's top is at y = 32 - 20 = 12, so this pixel lies just inside it. Red must stay
    // near 1 whatever the alpha is, because the colour is not multiplied by the coverage.
    EXPECT_GT(edge.a, 0);
    EXPECT_NEAR(edge.r, 1, 0.01);
}

TEST(VectorShapeTest, ResolutionSetsTexturePixelsButNotTheWorldSize) {
    Sprite lo = draw(R"({"size": [40, 20], "pixelsPerUnit": 20, "pivot": [0.5, 0], "border": [4, 2, 4, 2],
                         "shapes": [{"rect": [0, 0, 40, 20], "fill": "#fff"}]})");
    Sprite hi =
        draw(R"({"size": [40, 20], "pixelsPerUnit": 20, "resolution": 3, "pivot": [0.5, 0], "border": [4, 2, 4, 2],
                         "shapes": [{"rect": [0, 0, 40, 20], "fill": "#fff"}]})");
    // Resolution multiplies everything measured in pixels: 40 x 3 = 120 and 20 x 3 = 60. The
    // pixels per unit must grow with them, so that 120 / 60 gives the same 2 world units as 40 /
    // 20.
    EXPECT_EQ(hi.texture->width, 120);
    EXPECT_EQ(hi.texture->height, 60);
    EXPECT_FLOAT_EQ(lo.width / lo.pixelsPerUnit, 2);
    EXPECT_FLOAT_EQ(hi.width / hi.pixelsPerUnit, 2);
    // Borders are in texture pixels and scale by 3 too. The pivot is a fraction of the size and
    // stays as written.
    EXPECT_EQ(hi.border, (Vec4{12, 6, 12, 6}));
    EXPECT_EQ(hi.pivot, (Vec2{0.5f, 0}));
}

TEST(VectorShapeTest, ADrawingScaledForTheScreenKeepsItsWorldSizeAndItsLook) {
    const char* json = R"({"size": [80, 40], "resolution": 2, "border": [8, 4, 8, 4], "shapes": [
        {"rect": [0, 0, 40, 40], "fill": "#ff0000"}, {"circle": [60, 20, 16], "fill": "#0000ff"}]})";
    Sprite full = draw(json);
    // The scale multiplies the drawing's own resolution: 80 x 2 x 0.25 = 40 pixels. One pixel then
    // spans two drawing units, so pixel (30, 10) looks at (60, 20), the circle's centre.
    Sprite small = rasterizeDrawing(Json::parse(json), 0.25f);
    EXPECT_EQ(small.texture->width, 40);
    EXPECT_EQ(small.texture->height, 20);
    EXPECT_EQ(small.width, 40);
    EXPECT_FLOAT_EQ(small.width / small.pixelsPerUnit, full.width / full.pixelsPerUnit);
    EXPECT_EQ(small.border, (Vec4{4, 2, 4, 2}));
    EXPECT_EQ(small.texture->pixel(10, 10), (Color{1, 0, 0, 1}));
    EXPECT_EQ(small.texture->pixel(30, 10), (Color{0, 0, 1, 1}));
    // The full texture is 160 x 80, four times larger each way, so it holds 16 times the covered
    // area. The 1% allows for rounding along the circle's edge.
    EXPECT_NEAR(alphaSum(*small.texture), alphaSum(*full.texture) / 16, alphaSum(*full.texture) / 16 * 0.01);
    // The frame carries the measurements without painting anything. They must equal those of the
    // painted sprite, or the layout would change once the pixels arrive.
    Sprite frame = drawingFrame(Json::parse(json), 0.25f);
    EXPECT_FALSE(frame.texture);
    EXPECT_EQ(frame.width, small.width);
    EXPECT_EQ(frame.height, small.height);
    EXPECT_EQ(frame.pixelsPerUnit, small.pixelsPerUnit);
    EXPECT_EQ(frame.border, small.border);
}

TEST(VectorShapeTest, ADrawingPaintedAFewRowsAtATimeIsTheSameAsOneDrawnAtOnce) {
    const Json json = Json::parse(R"({"size": [120, 200], "shapes": [
        {"rect": [0, 0, 120, 200], "gradient": {"from": [0, 0], "to": [0, 200], "colors": ["#102030", "#f0e0d0"]}},
        {"circle": [60, 70, 45], "fill": "#ff000080", "outline": "#000", "outlineWidth": 3},
        {"line": [[5, 190], [60, 100], [115, 190]], "width": 6, "smooth": true, "fill": "#00ff00"}]})");
    // A scale of 0.9 makes shape edges fall between pixels, so a slice boundary that changed the
    // coverage or the blending would show up in the byte comparison below.
    Sprite whole = rasterizeDrawing(json, 0.9f);
    // 1: a slice per shape and band; 2000: slices end inside bands; 20000: several bands a slice.
    for (std::size_t work : {1u, 2000u, 20000u}) {
        DrawingRaster slices(json, 0.9f);
        EXPECT_FALSE(slices.frame().texture);
        int calls = 0;
        // paint() returns true once nothing is left to do, so the finishing call is not counted
        // and progress must still be below 1 inside the loop. finish() is called after that, when
        // the picture is complete.
        while (!slices.paint(work)) {
            ++calls;
            EXPECT_LT(slices.progress(), 1.0f);
        }
        EXPECT_GT(calls, 2) << "the work was cut";
        Sprite cut = slices.finish();
        EXPECT_EQ(cut.texture->rgba, whole.texture->rgba) << work;
        EXPECT_EQ(cut.width, whole.width);
        EXPECT_EQ(cut.pixelsPerUnit, whole.pixelsPerUnit);
    }
}

TEST(VectorShapeTest, ShapesPaintInOrderWithOutlinesGradientsAndNamedColours) {
    // Covers both spellings of a colour in the palette (hex text and an array of numbers) and a
    // polygon given as a flat list of coordinates; other tests give it as pairs.
    Sprite s = draw(R"({"size": [100, 100], "colors": {"sky": "#0000ff", "sun": [1, 1, 0]},
        "shapes": [
          {"rect": [0, 0, 100, 50], "gradient": {"from": [0, 0], "to": [0, 50], "colors": ["#ffffff", "sky"]}},
          {"rect": [10, 60, 30, 30], "radius": 10, "fill": "#00ff00", "outline": "#000000", "outlineWidth": 4},
          {"ellipse": [70, 75, 20, 10], "fill": "sun", "opacity": 0.5},
          {"line": [[0, 98], [100, 98]], "width": 2, "fill": "#ff00ff"},
          {"group": [{"polygon": [0, 0, 10, 0, 0, 10], "fill": "#ff0000"}], "offset": [100, 50], "scale": [-1, 1]}
        ]})");
    const Texture& t = *s.texture;
    // The gradient runs from white at the top to blue at y = 50.
    EXPECT_NEAR(t.pixel(50, 0).r, 1, 0.03);
    EXPECT_NEAR(t.pixel(50, 49).r, 0, 0.03);
    // Row 25 has its centre at y = 25.5, 51% of the way down the gradient, so red is about 0.49.
    // Blue is 1 in both end colours and must not dip in between.
    EXPECT_NEAR(t.pixel(50, 25).r, 0.5, 0.03);
    EXPECT_NEAR(t.pixel(50, 25).b, 1, 0.01);
    // Rounded corner: the very corner is empty, the middle green, the edge black.
    EXPECT_EQ(t.pixel(10, 60).a, 0);
    EXPECT_EQ(t.pixel(25, 75), (Color{0, 1, 0, 1}));
    // Row 60 is just inside the rectangle, so the outline has to reach inwards from the edge. The
    // empty corner pixel has its centre 13.4 from the arc's centre (20, 70), farther than the
    // radius of 10 plus half the outline.
    EXPECT_EQ(t.pixel(25, 60), (Color{0, 0, 0, 1}));
    // Half-opaque yellow.
    EXPECT_NEAR(t.pixel(70, 75).a, 0.5, 0.01);
    // Opacity lowers the alpha alone: green stays at 1 and is not halved along with it.
    EXPECT_NEAR(t.pixel(70, 75).g, 1, 0.01);
    // A line 2 units thick at y = 98 covers rows 97 and 98 only.
    EXPECT_EQ(t.pixel(50, 97), (Color{1, 0, 1, 1}));
    EXPECT_EQ(t.pixel(50, 98), (Color{1, 0, 1, 1}));
    EXPECT_EQ(t.pixel(50, 95).a, 0);
    // The mirrored triangle sits left of x = 100, below y = 50.
    EXPECT_EQ(t.pixel(98, 51), (Color{1, 0, 0, 1}));
    // Scaling by -1 and then moving by 100 sends x to 100 - x, giving corners (100, 50), (90, 50)
    // and (100, 60). Pixel (88, 58) maps back to (11.5, 8.5), past the slanted side where x + y =
    // 10.
    EXPECT_EQ(t.pixel(88, 58).a, 0);
}

TEST(VectorShapeTest, SmoothPolygonsAndRotatedShapesStayInsideTheirBounds) {
    Sprite s = draw(R"({"size": [80, 80], "shapes": [
        {"polygon": [[10, 40], [40, 10], [70, 40], [40, 70]], "smooth": true, "fill": "#fff"},
        {"rect": [30, 38, 20, 4], "rotate": 90, "fill": "#f00"}]})");
    const Texture& t = *s.texture;
    EXPECT_EQ(t.pixel(40, 40), (Color{1, 0, 0, 1}));  // the rotated bar crosses the centre...
    EXPECT_EQ(t.pixel(40, 32), (Color{1, 0, 0, 1}));  // ...upright now
    // The bar turns about its own centre (40, 40) and then spans x 38 to 42 and y 30 to 50.
    // Unrotated it would have covered this pixel in red and left (40, 32) white.
    EXPECT_EQ(t.pixel(33, 40), (Color{1, 1, 1, 1}));
    // A curve through the diamond's corners bulges past the straight edges.
    EXPECT_GT(t.pixel(22, 22).a, 0.5f);
    // The straight side is x + y = 50, and pixel (22, 22) has a sum of 45 at its centre, so the
    // curve alone can cover it. The bulge must still not run far past the corner at y = 10.
    EXPECT_EQ(t.pixel(40, 4).a, 0);
}

TEST(VectorShapeTest, ShapesReachingFarOutsideTheBoxAreClipped) {
    // Coordinates such as 1e30 do not fit an integer pixel index, so shapes have to be cut to the
    // box before rows and columns are derived from them. The circle reaches in from the left as
    // far as x = -50 + 52 = 2.
    Sprite s = draw(R"({"size": [16, 16], "shapes": [
        {"polygon": [[-1e30, -1e30], [1e30, -1e30], [8, 1e30]], "fill": "#f00"},
        {"circle": [-50, 8, 52], "fill": "#00f"},
        {"line": [[8, -1e9], [8, 1e9]], "width": 2, "fill": "#0f0"}]})");
    const Texture& t = *s.texture;
    EXPECT_EQ(t.pixel(12, 2), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.pixel(0, 8), (Color{0, 0, 1, 1}));
    EXPECT_EQ(t.pixel(7, 15), (Color{0, 1, 0, 1}));
    EXPECT_EQ(t.pixel(8, 0), (Color{0, 1, 0, 1}));
}

// One faulty drawing and the error it must raise. The pointers refer to string literals or to
// kDeepDrawing, so nothing here owns memory.
struct BadDrawing {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    const char* json;
    // Compared as a whole. A wrong value is reported at its key, a missing or conflicting key at
    // the shape that should hold it, and an error without a finer place at "/".
    const char* pointer;
    // A fragment of the message, so the rest of the wording may change freely.
    const char* says;
};

class VectorShapeErrorTest : public testing::TestWithParam<BadDrawing> {};

TEST_P(VectorShapeErrorTest, MistakesNameTheirPlace) {
    try {
        draw(GetParam().json);
        // FAIL() records the failure and returns, so the catch block is not involved. An exception
        // of another type passes this catch and is reported by the test framework.
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), GetParam().pointer) << e.what();
        EXPECT_THAT(e.problem(), testing::HasSubstr(GetParam().says));
    }
}

// Some entries have two faults and fix which one is reported. "misspeltKey" also paints nothing,
// yet the unknown key is named, since that is the cause. 1e999 is too large for a double and fails
// in the parser, where no place is known, while 1e300 can be read and is refused by the circle
// that uses it. "deepInAGroup" counts from 0 at each level: second child, second point.
INSTANTIATE_TEST_SUITE_P(
    Drawings, VectorShapeErrorTest,
    testing::Values(
        BadDrawing{"noSize", R"({"shapes": []})", "/", "needs \"size\""},
        BadDrawing{"numberBeyondADouble", R"({"size": [9, 1e999]})", "/", "number overflow"},
        BadDrawing{"groupsTooDeep", kDeepDrawing.c_str(), "/", "nested deeper than"},
        BadDrawing{"hugeTexture", R"({"size": [5000, 10]})", "/size", "between 1 and 4096"},
        BadDrawing{"shortCircle", R"({"size": [9, 9], "shapes": [{"circle": [1, 2], "fill": "#fff"}]})",
                   "/shapes/0/circle", "[cx, cy, r]"},
        BadDrawing{"unknownColourName", R"({"size": [9, 9], "shapes": [{"circle": [1, 2, 3], "fill": "skin"}]})",
                   "/shapes/0/fill", "not a colour name"},
        BadDrawing{"misspeltKey", R"({"size": [9, 9], "shapes": [{"rect": [0, 0, 1, 1], "fil": "#fff"}]})",
                   "/shapes/0/fil", "unknown key 'fil'"},
        BadDrawing{"nothingPainted", R"({"size": [9, 9], "shapes": [{"rect": [0, 0, 1, 1]}]})", "/shapes/0",
                   "paints nothing"},
        BadDrawing{"twoKinds", R"({"size": [9, 9], "shapes": [{"rect": [0, 0, 1, 1], "circle": [1, 1, 1]}]})",
                   "/shapes/0", "one kind"},
        BadDrawing{"deepInAGroup",
                   R"({"size": [9, 9], "shapes": [{"group": [{"circle": [1, 1, 1], "fill": "#fff"},
                                                           {"polygon": [[0, 0], [1, "x"]], "fill": "#fff"}]}]})",
                   "/shapes/0/group/1/polygon/1", "2 numbers"},
        BadDrawing{"lineWithoutWidth", R"({"size": [9, 9], "shapes": [{"line": [[0, 0], [1, 1]], "fill": "#fff"}]})",
                   "/shapes/0", "needs a \"width\""},
        BadDrawing{"hugeNumber", R"({"size": [9, 9], "shapes": [{"circle": [1, 1, 1e300], "fill": "#fff"}]})",
                   "/shapes/0/circle", "sensible size"},
        BadDrawing{"negativeOutlineWidth",
                   R"({"size": [9, 9], "shapes": [{"circle": [4, 4, 3], "outline": "#000", "outlineWidth": -3}]})",
                   "/shapes/0/outlineWidth", "0 or more"},
        BadDrawing{"negativeLineWidth",
                   R"({"size": [9, 9], "shapes": [{"line": [[0, 0], [5, 5]], "width": -1, "fill": "#fff"}]})",
                   "/shapes/0/width", "0 or more"},
        BadDrawing{"negativeRadius",
                   R"({"size": [9, 9], "shapes": [{"rect": [0, 0, 5, 5], "radius": -2, "fill": "#fff"}]})",
                   "/shapes/0/radius", "0 or more"},
        BadDrawing{
            "badGradient",
            R"({"size": [9, 9], "shapes": [{"rect": [0, 0, 1, 1], "gradient": {"from": [0, 0], "colors": []}}]})",
            "/shapes/0/gradient", "a gradient"}),
    [](const testing::TestParamInfo<BadDrawing>& i) { return std::string(i.param.name); });

class SpriteAssetTest : public testsupport::EngineTest {};

TEST_F(SpriteAssetTest, SpritesLoadFromDrawingsImagesAndImageDescriptions) {
    engine().resources().addFile("Sprites/dot.json",
                                 R"({"size": [8, 8], "shapes": [{"circle": [4, 4, 4], "fill": "#fff"}]})");
    Texture img = Texture::filled(6, 4, {0, 0, 1, 1});
    // The same image is stored twice: under Images for the panel's description to refer to, and
    // under Sprites to be loaded as a sprite with no description.
    engine().resources().addFile("Images/sheet.png", encodePng(img));
    engine().resources().addFile("Sprites/sheet.png", encodePng(img));
    engine().resources().addFile(
        "Sprites/panel.json",
        R"({"image": "Images/sheet", "rect": [2, 0, 4, 4], "border": [1, 1, 1, 1], "pivot": [0, 0]})");

    // Names are given without an extension, and the loader finds the .json or the .png behind
    // them.
    Asset<Sprite> dot = Resources::load<Sprite>("Sprites/dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->width, 8);
    Asset<Sprite> sheet = Resources::load<Sprite>("Sprites/sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width, 6);
    EXPECT_EQ(sheet->height, 4);
    EXPECT_EQ(sheet->texture->pixel(5, 3), (Color{0, 0, 1, 1}));
    Asset<Sprite> panel = Resources::load<Sprite>("Sprites/panel");
    ASSERT_TRUE(panel);
    // The rectangle starts at x = 2 and is 4 wide, ending exactly at the image's width of 6. The
    // sprite records the cut-out instead of receiving a texture of its own.
    EXPECT_EQ(panel->x, 2);
    EXPECT_EQ(panel->width, 4);
    EXPECT_EQ(panel->border, (Vec4{1, 1, 1, 1}));
    EXPECT_EQ(panel->texture, Resources::load<Texture>("Images/sheet").shared()) << "the image is shared, not copied";
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

TEST_F(SpriteAssetTest, DrawingsAreDrawnAtTheScreensScaleAndEnginesShareOnlyThoseOfTheirScale) {
    // A content file, so that engines of the process may share it.
    engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(540, 960));
    Asset<Sprite> half = Resources::load<Sprite>("Sprites/UI/star");
    ASSERT_TRUE(half);
    // The first sprite stays held across the restarts. That keeps it alive for the last engine to
    // find, and its address cannot be reused by another sprite.
    restartEngine(testsupport::testConfig(log_));
    Asset<Sprite> full = Resources::load<Sprite>("Sprites/UI/star");
    ASSERT_TRUE(full);
    EXPECT_EQ(half->texture->width * 2, full->texture->width);
    EXPECT_FLOAT_EQ(half->width / half->pixelsPerUnit, full->width / full->pixelsPerUnit);
    restartEngine(testsupport::testConfig(log_));
    // Same width as the first screen but taller. The extra height does not change the scale, so
    // the sprite drawn for 540 x 960 fits here as well.
    engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(540, 1200));
    EXPECT_EQ(Resources::load<Sprite>("Sprites/UI/star").shared(), half.shared()) << "the same scale: shared";
}

class DrawingCacheTest : public testsupport::EngineTest {
  protected:
    // At 270 x 480 drawings are painted at a quarter of their size, so the 40 x 40 dot becomes 10
    // x 10 pixels. The cache folder is set before a test loads anything, so the first load already
    // writes to it.
    DrawingCacheTest() {
        engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(270, 480));
        engine().system<RenderSystem>().setDrawingCache(folder_.string());
        engine().resources().addFile("Sprites/dot.json", kDot);
    }
    // Tests that delete the folder themselves are fine, as remove_all() does nothing for a path
    // that does not exist.
    ~DrawingCacheTest() override { std::filesystem::remove_all(folder_); }

    // The same drawing in a new engine, which cannot share the first one's.
    Asset<Sprite> loadAgain() {
        // The backend, the cache folder and the added file belong to the engine being replaced, so
        // all three are set up again before the load. What survives is the folder on disk.
        restartEngine(testsupport::testConfig(log_));
        engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(270, 480));
        engine().system<RenderSystem>().setDrawingCache(folder_.string());
        engine().resources().addFile("Sprites/dot.json", kDot);
        return Resources::load<Sprite>("Sprites/dot");
    }
    // A cached file is found by the drawing's text and its size in pixels, here 40 x 0.25 = 10
    // each way. Changing kDot's size or the screen means changing these numbers.
    std::string cachedFile() { return engine().system<RenderSystem>().drawingCache()->fileFor(kDot, 10, 10); }

    // The same constant serves as the content file and as the cache key, since a lookup with
    // different text would ask for a different file.
    static constexpr const char* kDot =
        R"({"size": [40, 40], "shapes": [{"circle": [20, 20, 16], "fill": "#ff8000", "outline": "#000", "outlineWidth": 4}]})";
    // Each test gets a new fixture and so a new random name. It starts with an empty cache and
    // does not meet another test process running at the same time.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("drawing-cache-" + std::to_string(std::random_device{}()));
};

TEST_F(DrawingCacheTest, ASecondStartReadsThePixelsTheFirstDrew) {
    Asset<Sprite> drawn = Resources::load<Sprite>("Sprites/dot");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->texture->width, 10);
    ASSERT_TRUE(std::filesystem::exists(cachedFile()));
    // What is in the file is what is shown: mark it, and the mark comes back.
    Texture marked = *drawn->texture;
    // This is the red byte of the top left pixel, which lies outside the circle. A value of 77
    // there can come from the file but not from painting.
    marked.rgba[0] = 77;
    engine().system<RenderSystem>().drawingCache()->write(kDot, marked);
    Asset<Sprite> read = loadAgain();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->texture->rgba[0], 77);
    // The cache is given pixels alone, so the measurements must be worked out from the drawing
    // again on the path that reads the file.
    EXPECT_EQ(read->pixelsPerUnit, drawn->pixelsPerUnit);
    EXPECT_EQ(read->pivot, drawn->pivot);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

TEST_F(DrawingCacheTest, AFileCutShortIsDrawnAgainAndReplaced) {
    Asset<Sprite> drawn = Resources::load<Sprite>("Sprites/dot");
    ASSERT_TRUE(drawn);
    const auto full = std::filesystem::file_size(cachedFile());
    // The name still matches and half of the file is still there, so the load has to notice the
    // missing part and not trust the file because it exists.
    std::filesystem::resize_file(cachedFile(), full / 2);
    Asset<Sprite> again = loadAgain();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture->rgba, drawn->texture->rgba);
    EXPECT_EQ(std::filesystem::file_size(cachedFile()), full);
}

TEST_F(DrawingCacheTest, AFolderThatCannotBeWrittenOnlyCostsTime) {
    std::filesystem::create_directories(folder_);
    // A plain file stands where the folder should be. This blocks writing even for a user whom
    // folder permissions would not stop.
    const std::filesystem::path blocked = folder_ / "file";
    { std::ofstream(blocked) << "not a folder"; }
    engine().system<RenderSystem>().setDrawingCache(blocked.string());
    EXPECT_TRUE(Resources::load<Sprite>("Sprites/dot"));
    // A second drawing is needed to show that the warning comes once for the folder and not once
    // for each sprite.
    engine().resources().addFile("Sprites/dot2.json",
                                 R"({"size": [4, 4], "shapes": [{"circle": [2, 2, 2], "fill": "#fff"}]})");
    EXPECT_TRUE(Resources::load<Sprite>("Sprites/dot2"));
    EXPECT_EQ(log().countContaining("Drawn sprites cannot be kept in " + blocked.string() + " ("), 1);
    EXPECT_EQ(log().countContaining("they are drawn again at every start (check that the folder can be written)."), 1);
}

// Two processes filling one cache write the same drawing at once, a slice
// each in turn: each writes a file of its own and renames it over the other's,
// and neither takes the race for a folder it cannot write.
TEST_F(DrawingCacheTest, TwoCachesWritingOneDrawingAtOnceNeverFailEachOther) {
    auto pixels = std::make_shared<const Texture>(Texture::filled(10, 10, {1, 0.5f, 0, 1}));
    DrawingCache first(folder_.string()), second(folder_.string());
    // Both writes are opened before either has made progress, so they overlap from start to end.
    DrawingCache::PartPtr a = first.startWriting(kDot, pixels), b = second.startWriting(kDot, pixels);
    ASSERT_TRUE(a && b);
    // writePart() returns true when its file is complete. Each flag stops further calls on a
    // finished part while the other one catches up.
    for (bool aDone = false, bDone = false; !aDone || !bDone;) {
        if (!aDone) aDone = first.writePart(*a, 64);
        if (!bDone) bDone = second.writePart(*b, 64);
    }
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
    std::optional<Texture> read = first.read(kDot, 10, 10);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, pixels->rgba);
    // Nothing else was loaded in this test, so the single entry is the finished file that both
    // writers share.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

// A scene load on the fixed clock takes the same frames whether its drawings
// are painted, read from the cache, or painted for a cache that cannot keep
// them, so that a recorded run replays the same on any machine.
TEST_F(DrawingCacheTest, ASceneLoadTakesTheSameFramesWhateverTheCacheHolds) {
    // Big enough for several slices of the file: 1024 x 1024 pixels at 270 x 480.
    const std::string big = R"({"size": [4096, 4096], "shapes": [{"circle": [2048, 2048, 2000], "fill": "#ff8000"}]})";
    // Runs the whole load in a fresh engine, so nothing but the disk carries over between calls.
    // Returns the pixels and the number of frames the load took.
    auto loadScene = [&](const std::string& cache) {
        restartEngine(testsupport::testConfig(log_));
        engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(270, 480));
        engine().system<RenderSystem>().setDrawingCache(cache);
        engine().resources().addFile("Sprites/big.json", big);
        engine().resources().addFile(
            "Scenes/Big.json",
            R"({"objects": [{"name": "Big", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/big"}}]}]})");
        engine().scenes().setBuildList({"Scenes/Big"});
        auto load = engine().scenes().loadSceneAsync(0);
        int frames = 0;
        // Checking for failure as well keeps a broken load from looping forever.
        while (!load->isDone() && !load->failed()) {
            step();
            ++frames;
        }
        EXPECT_TRUE(load->isDone());
        // The pair takes a copy of the pixels, which is needed because the next call replaces the
        // engine that owns the sprite.
        return std::pair{engine().find("Big")->getComponent<SpriteRenderer>()->sprite()->texture->rgba, frames};
    };
    std::filesystem::create_directories(folder_);
    const std::string blocked = (folder_ / "file").string();
    { std::ofstream(blocked) << "not a folder"; }
    const std::string cache = (folder_ / "cache").string();

    // The first run finds no cache folder, so it paints and then writes the file. Its pixels and
    // frame count are the measure for the runs below.
    const auto [painted, coldFrames] = loadScene(cache);
    ASSERT_EQ(painted.size(), 1024u * 1024u * 4u);
    EXPECT_EQ(painted, rasterizeDrawing(Json::parse(big), 0.25f).texture->rgba);
    // The file must already be there when the load reports that it is done: writing it is part of
    // the load and of its frame count.
    ASSERT_TRUE(std::filesystem::exists(engine().system<RenderSystem>().drawingCache()->fileFor(big, 1024, 1024)));
    EXPECT_GT(coldFrames, 2) << "a large drawing is spread over frames";
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());

    const std::string other = (folder_ / "other").string();
    // The first folder was filled above and is read from, the second cannot be written to, and
    // "other" starts out missing and is filled. Reading is quicker than painting, yet it must not
    // finish in fewer frames.
    for (const std::string& folder : {cache, blocked, other, std::string()}) {
        SCOPED_TRACE("cache folder '" + folder + "'");
        const auto [pixels, frames] = loadScene(folder);
        EXPECT_EQ(pixels, painted);
        EXPECT_EQ(frames, coldFrames);
    }
}

TEST_F(DrawingCacheTest, ABackendHoldingTexturesLetsTheirPixelsGoAndCanHaveThemAgain) {
    auto backend = std::make_unique<NullRenderBackend>(270, 480);
    // The reference is taken before the pointer moves into the render system, which keeps the
    // backend alive while the test goes on asking it questions.
    NullRenderBackend& device = *backend;
    device.holdTextures(true);
    engine().system<RenderSystem>().setBackend(std::move(backend));
    engine().resources().addFile(
        "Scenes/Dot.json",
        R"({"objects": [{"name": "Dot", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/dot"}}]}]})");
    engine().scenes().setBuildList({"Scenes/Dot"});
    auto load = engine().scenes().loadSceneAsync(0);
    while (!load->isDone() && !load->failed()) step();
    ASSERT_TRUE(load->isDone());
    const Texture& shown = *engine().find("Dot")->getComponent<SpriteRenderer>()->sprite()->texture;
    // Painted separately at the same quarter scale, because the shown texture gives up its own
    // pixels and would leave nothing to compare with.
    const Texture painted = *rasterizeDrawing(Json::parse(kDot), 0.25f).texture;
    EXPECT_TRUE(shown.rgba.empty()) << "the device holds it";
    EXPECT_EQ(shown.width, painted.width);
    // 10 x 10 pixels of 4 bytes each: the device holds the dot and nothing more.
    EXPECT_EQ(device.heldTextureBytes(), 10u * 10u * 4u);

    // Lost by the device: from the disk cache, else painted again.
    ASSERT_TRUE(restorePixels(shown));
    EXPECT_EQ(shown.rgba, painted.rgba);
    // The pixels are dropped again so that the next restore has work to do. With the folder
    // deleted as well, painting is the one source left.
    ASSERT_TRUE(letPixelsGo(shown));
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(restorePixels(shown));
    EXPECT_EQ(shown.rgba, painted.rgba);

    // Pixels made in code cannot be made again: they stay.
    auto made = std::make_shared<const Texture>(Texture::filled(4, 4, {1, 0, 0, 1}));
    device.prepareTexture(made);
    EXPECT_EQ(made->rgba.size(), 4u * 4u * 4u);
    EXPECT_FALSE(letPixelsGo(*made));
    // Still the dot's 400 bytes, so the device did not take over the texture it could not give
    // back.
    EXPECT_EQ(device.heldTextureBytes(), 10u * 10u * 4u);

    // Both the object's component and the resource cache hold the sprite, so both have to let go
    // before the device can free it. The reference "shown" must not be used from here on.
    engine().destroy(*engine().find("Dot"));
    step();
    engine().resources().clearCache();
    EXPECT_EQ(device.heldTextureBytes(), 0u) << "freed with the last sprite that showed it";
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
}

TEST_F(SpriteAssetTest, ASceneLoadPaintsItsDrawingsAheadInSlicesOfTheLoad) {
    engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(540, 960));
    const char* drawing = R"({"size": [1080, 1920], "shapes": [
        {"rect": [0, 0, 1080, 1920], "gradient": {"from": [0, 0], "to": [0, 1920], "colors": ["#6fbdf0", "#fde3c4"]}},
        {"circle": [540, 900, 400], "fill": "#ffffff80", "outline": "#203040", "outlineWidth": 8}]})";
    engine().resources().addFile("Sprites/sky.json", drawing);
    engine().resources().addFile(
        "Scenes/Sky.json",
        R"({"objects": [{"name": "Sky", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/sky"}}]}]})");
    engine().scenes().setBuildList({"Scenes/Sky"});
    auto load = engine().scenes().loadSceneAsync(0);
    std::vector<float> progress;
    while (!load->isDone() && !load->failed()) {
        step();
        // Recorded after every frame, so that the checks below can look at the whole course of the
        // load.
        progress.push_back(load->progress());
    }
    ASSERT_TRUE(load->isDone());
    const auto names = load->preparation().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "make Sprites/sky (sprite)"), names.end())
        << testing::PrintToString(names);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A frame ended in the middle of the drawing, and the progress showed its part done.
    const float steps = static_cast<float>(names.size());
    // Whole steps give whole numbers: with 4 steps, a progress of 0.5 gives 2, while 0.6 gives 2.4
    // and means a step was under way. The 0.01 absorbs float rounding.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [&](float p) {
        return std::fabs(p * steps - std::round(p * steps)) > 0.01f;
    })) << testing::PrintToString(progress);
    const Sprite& shown = *engine().find("Sky")->getComponent<SpriteRenderer>()->sprite();
    // Painting in slices during the load must give the same bytes as painting at once, here at
    // half size for a screen 540 wide.
    EXPECT_EQ(shown.texture->rgba, rasterizeDrawing(Json::parse(drawing), 0.5f).texture->rgba);
}

TEST_F(SpriteAssetTest, ABadSpriteFileLogsItsNameAndPlaceAndLoadsNothing) {
    engine().resources().addFile("Sprites/bad.json",
                                 R"({"size": [8, 8], "shapes": [{"circle": [4, 4], "fill": "#fff"}]})");
    // The data starts with a valid PNG signature, so it passes for a PNG at first sight and fails
    // when it is decoded.
    engine().resources().addFile("Sprites/broken.png", "\x89PNG\r\n\x1a\nnot really");
    engine().resources().addFile("Sprites/lost.json", R"({"image": "Images/none"})");
    // The image is added one line later. That order is harmless because the reference is followed
    // when the sprite is loaded.
    engine().resources().addFile("Sprites/outside.json", R"({"image": "Images/px", "rect": [0, 0, 2, 2]})");
    engine().resources().addFile("Images/px.png", encodePng(Texture::filled(1, 1, {1, 1, 1, 1})));
    EXPECT_FALSE(Resources::load<Sprite>("Sprites/bad"));
    EXPECT_FALSE(Resources::load<Sprite>("Sprites/broken"));
    EXPECT_FALSE(Resources::load<Sprite>("Sprites/lost"));
    EXPECT_FALSE(Resources::load<Sprite>("Sprites/outside"));
    auto errors = log().texts(LogLevel::Error);
    // One error for each failed load, in the order of the loads, which is what the indices below
    // rely on. A second message about the same file would shift them.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], testing::HasSubstr("Sprites/bad.json: /shapes/0/circle: expected [cx, cy, r]"));
    EXPECT_THAT(errors[1], testing::HasSubstr("Sprites/broken.png: image: the PNG cannot be decoded"));
    EXPECT_THAT(errors[2], testing::HasSubstr("Sprites/lost.json: /image: there is no image 'Images/none'"));
    EXPECT_THAT(errors[3], testing::HasSubstr("must lie inside the 1 x 1 image"));
}

}  // namespace
