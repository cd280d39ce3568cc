/*
 * Checks what the render system draws, and in what order, by running whole frames and reading the
 * result back. A test sets up cameras, sprites, layers or renderers, calls step(), and compares
 * the last frame's draw list, or the pixels of an offscreen backend, with what it expects. In the
 * ordering tests mark() gives each drawable its own colour and quadColours() turns the frame into
 * a list of them, so the order can be compared directly. Layers and renderers on a test's stack
 * are registered by reference, and are taken off again before they go out of scope.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/render/image_file.h"
#include "engine/render/offscreen_backend.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// Each drawn quad reads as a colour; distinct colours name what drew.
std::vector<Color> quadColours(const DrawList& frame) {
    std::vector<Color> out;
    // Takes the first vertex of each group of four, so it holds only for frames made purely of
    // four-vertex quads. The bound is i + 3 < size, not i < size - 3, because the unsigned
    // subtraction would wrap around on an empty frame.
    for (std::size_t i = 0; i + 3 < frame.vertices().size(); i += 4) out.push_back(frame.vertices()[i].color);
    return out;
}

// Only red varies: mark(1) has 0.01 and mark(50) has 0.5. The same n gives exactly the same
// floats, so colours can be compared without a tolerance.
Color mark(int n) {
    return {static_cast<float>(n) / 100.0f, 0.5f, 0.25f, 1};
}

// Draws a single rectangle in its colour, so that its place in the frame can be read off. A null
// camera makes it an overlay. The camera is not owned and must outlive the layer's use.
struct MarkerLayer final : ScreenLayer {
    MarkerLayer(const Camera* c, int o, Color col) : camera(c), order(o), color(col) {}
    const Camera* layerCamera() const override { return camera; }
    int layerSortOrder() const override { return order; }
    void drawLayer(DrawList& list, int, int) override { list.addRect(0, 0, 1, 1, color); }
    const Camera* camera;
    int order;
    Color color;
};

class DrawOrderTest : public RenderTest {};

TEST_F(DrawOrderTest, CamerasDrawInAscendingDepthThenInTheOrderTheyWereEnabled) {
    Camera& a = makeCamera(Camera::Projection::Orthographic, {}, "A");
    Camera& b = makeCamera(Camera::Projection::Orthographic, {}, "B");
    Camera& c = makeCamera(Camera::Projection::Orthographic, {}, "C");
    a.depth = 1;
    a.background = mark(1);
    b.depth = 0;
    b.background = mark(2);
    c.depth = 1;
    c.background = mark(3);
    // Depth 0 puts b first; a and c tie at depth 1 and keep the order they were made in, which
    // gives 2, 1, 3.
    step();
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(2), mark(1), mark(3)}));
    // Without its clear, c adds no quad, as there is nothing else in the scene to draw; with b
    // disabled only a's background is left.
    c.clearBackground = false;
    b.setEnabled(false);
    step();
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(1)}));
}

TEST_F(DrawOrderTest, SpritesDrawBySortingOrderThenFarthestFirst) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // No background quad, so the list holds sprites alone.
    cam.clearBackground = false;
    makeSprite("near", {0, 0, 0}, mark(1));
    makeSprite("far", {0, 0, 5}, mark(2));
    // Both sorting orders work against distance: by z alone this sprite would come last and
    // "onTop", at z 9, first. Orders -1 and 2 turn that round.
    makeSprite("behindEverything", {0, 0, -5}, mark(3), -1);
    // Has the same z as "near" but another x: a tie in depth, which falls back to the order of
    // creation.
    makeSprite("sameAsNear", {0.5f, 0, 0}, mark(4));
    makeSprite("onTop", {0, 0, 9}, mark(5), 2);
    step();
    EXPECT_EQ(quadColours(renderSystem().lastFrame()),
              (std::vector<Color>{mark(3), mark(2), mark(1), mark(4), mark(5)}));
}

TEST_F(DrawOrderTest, LayersFollowTheirCamerasWorldAndOverlaysComeLast) {
    Camera& first = makeCamera(Camera::Projection::Orthographic, {0, 0, -10}, "First");
    first.background = mark(1);
    Camera& second = makeCamera(Camera::Projection::Orthographic, {0, 0, -10}, "Second");
    second.depth = 1;
    second.background = mark(2);
    // A disabled camera draws no world of its own, but a layer attached to it must not vanish with
    // it.
    Camera& off = makeCamera(Camera::Projection::Orthographic, {}, "Off");
    off.setEnabled(false);
    makeSprite("sprite", {}, mark(3));
    // The layers are added out of order on purpose. Expected are 1 then 5 after the first camera's
    // world, 0 after the second's, and then -3, 0 and the disabled camera's layer with its 2.
    MarkerLayer late(&first, 5, mark(10)), early(&first, 1, mark(11)), overlay(nullptr, 0, mark(12)),
        under(nullptr, -3, mark(13)), orphan(&off, 2, mark(14)), onSecond(&second, 0, mark(15));
    for (ScreenLayer* l : std::initializer_list<ScreenLayer*>{&late, &early, &overlay, &under, &orphan, &onSecond})
        renderSystem().addLayer(*l);
    step();
    // The sprite is drawn by both cameras.
    EXPECT_EQ(quadColours(renderSystem().lastFrame()),
              (std::vector<Color>{mark(1), mark(3), mark(11), mark(10), mark(2), mark(3), mark(15), mark(13), mark(12),
                                  mark(14)}));
    for (ScreenLayer* l : std::initializer_list<ScreenLayer*>{&late, &early, &overlay, &under, &orphan, &onSecond})
        renderSystem().removeLayer(*l);
    step();
    // Without layers, each of the two enabled cameras leaves its background and the sprite: 2 x 2
    // quads.
    EXPECT_EQ(quadColours(renderSystem().lastFrame()).size(), 4u);
}

// Drawing must survive what it draws changing the lists being walked.
struct MeddlingLayer final : ScreenLayer {
    MeddlingLayer(RenderSystem& s, int o, Color c) : system(s), order(o), color(c) {}
    const Camera* layerCamera() const override { return nullptr; }
    int layerSortOrder() const override { return order; }
    // Adds its rectangle before changing anything, so a layer that removes itself still shows in
    // the frame where it does so and is gone from the next.
    void drawLayer(DrawList& list, int, int) override {
        list.addRect(0, 0, 1, 1, color);
        if (removeMe) system.removeLayer(*this);
        if (removeOther) system.removeLayer(*removeOther);
        if (disableSprite) disableSprite->setEnabled(false);
    }
    RenderSystem& system;
    int order;
    Color color;
    bool removeMe = false;
    ScreenLayer* removeOther = nullptr;
    SpriteRenderer* disableSprite = nullptr;
};

// Deactivates the victim's object in the middle of the world pass. Its far sort position makes it
// draw before sprites at the origin, so the victim is still waiting for its turn when it is
// switched off.
struct DisablingRenderer final : WorldRenderer {
    Vec3 sortPosition() const override { return {0, 0, 100}; }  // far: drawn first
    void drawWorld(DrawList& list, const Camera&) override {
        list.addRect(0, 0, 1, 1, mark(50));
        if (victim) victim->object().setActive(false);
    }
    SpriteRenderer* victim = nullptr;
};

TEST_F(DrawOrderTest, ThingsRemovedWhileTheFrameIsDrawnAreSkipped) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    cam.clearBackground = false;
    SpriteRenderer& victim = makeSprite("victim", {}, mark(1));
    SpriteRenderer& other = makeSprite("other", {}, mark(2));
    DisablingRenderer disabler;
    disabler.victim = &victim;
    renderSystem().addRenderer(disabler);
    // The orders 0, 1, 2 matter: `first` has to draw before `second`, or `second` would already be
    // in the frame when it is removed.
    MeddlingLayer first(renderSystem(), 0, mark(10)), second(renderSystem(), 1, mark(11)),
        third(renderSystem(), 2, mark(12));
    first.removeMe = true;
    first.removeOther = &second;
    renderSystem().addLayer(first);
    renderSystem().addLayer(second);
    renderSystem().addLayer(third);
    step();
    // The victim's mark(1) and the second layer's mark(11) are missing although both were there
    // when the frame began. What follows them, mark(2) and mark(12), must not be skipped along
    // with them.
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(50), mark(2), mark(10), mark(12)}));
    step();
    // Now `first` is gone as well, and the victim's object is still inactive.
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(50), mark(2), mark(12)}));
    renderSystem().removeRenderer(disabler);
    renderSystem().removeLayer(third);
    (void)other;
}

TEST_F(DrawOrderTest, CullingMasksPickTheLayersACameraDraws) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    cam.clearBackground = false;
    makeSprite("layer0", {}, mark(1));
    makeSprite("layer1", {}, mark(2)).setRenderLayer(1);
    // Bit n of the mask stands for render layer n, so this mask lets through layer 1 and hides the
    // sprite left on the default layer 0.
    cam.cullingMask = 1 << 1;
    step();
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(2)}));
    cam.cullingMask = 0;
    step();
    // With no bit set and no background there is not a single vertex, rather than an empty quad.
    EXPECT_TRUE(renderSystem().lastFrame().vertices().empty());
}

TEST_F(DrawOrderTest, OnlyEnabledVisibleSpritesOnLiveObjectsDraw) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    cam.clearBackground = false;
    // Each sprite but the last is kept out for a different reason: the component, its object,
    // destruction, zero alpha, no image, or a place outside the view. Distinct marks tell which
    // one slipped through if the test fails.
    SpriteRenderer& disabled = makeSprite("disabled", {}, mark(1));
    SpriteRenderer& inactive = makeSprite("inactive", {}, mark(2));
    SpriteRenderer& doomed = makeSprite("doomed", {}, mark(3));
    SpriteRenderer& clear = makeSprite("clear", {}, mark(4).withAlpha(0));
    SpriteRenderer& empty = makeSprite("empty", {}, mark(5));
    SpriteRenderer& offscreen = makeSprite("offscreen", {100, 0, 0}, mark(6));
    makeSprite("shown", {}, mark(7));
    disabled.setEnabled(false);
    inactive.object().setActive(false);
    engine().destroy(doomed.object());
    empty.setSprite({});
    (void)clear;
    (void)offscreen;
    step();  // `doomed` goes at the end of this frame
    step();
    EXPECT_EQ(quadColours(renderSystem().lastFrame()), (std::vector<Color>{mark(7)}));
}

TEST_F(DrawOrderTest, CamerasClearAndClipTheirViewport) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // The viewport is in fractions of the screen with y counted from the bottom, while clip
    // rectangles count pixels from the top. On 1080 x 1920 the top edge is therefore (1 - 0.25 -
    // 0.5) * 1920 = 480.
    cam.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    makeSprite("s", {}, mark(1));
    step();
    const DrawList& f = renderSystem().lastFrame();
    ASSERT_FALSE(f.batches().empty());
    // 540 x 960 pixels at the right, a quarter of the height up from the bottom.
    EXPECT_EQ(f.batches().front().clip, (ClipRect{540, 480, 540, 960}));
    // The first quad is the background, which must fill the viewport exactly: from its top left,
    // (540, 480), to the opposite corner, (540 + 540, 480 + 960). Unlike a sprite, whose first
    // vertex is its bottom left, a rectangle starts at the top.
    EXPECT_EQ(f.vertices()[0].position, (Vec2{540, 480}));
    EXPECT_EQ(f.vertices()[2].position, (Vec2{1080, 1440}));
}

TEST_F(DrawOrderTest, ASpriteLandsWhereTheCameraSeesIt) {
    renderSystem().setBackend(std::make_unique<OffscreenRenderBackend>(100, 200));
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // The size is half the view's height: 2 units over 200 pixels. The width then shows x from
    // -0.5 to 0.5.
    cam.orthographicSize = 1;  // 100 pixels per world unit
    cam.background = {0, 0, 0, 1};
    SpriteRenderer& s = makeSprite("s", {0.25f, 0.5f, 0}, {1, 0, 0, 1});
    s.setSprite(solidSprite({1, 1, 1, 1}, 50));  // half a unit square
    step();
    // The reference is read again after the second step, so surface() must hand out the texture
    // the backend draws into. The cast is unchecked and relies on the backend set above.
    const Texture& px = static_cast<OffscreenRenderBackend&>(renderSystem().backend()).surface();
    // Centre (0.25, 0.5) is pixel (75, 50); the sprite spans 50 pixels.
    EXPECT_EQ(px.pixel(51, 26), (Color{1, 0, 0, 1}));
    EXPECT_EQ(px.pixel(99, 74), (Color{1, 0, 0, 1}));
    EXPECT_EQ(px.pixel(49, 50), (Color{0, 0, 0, 1}));
    EXPECT_EQ(px.pixel(75, 76), (Color{0, 0, 0, 1}));
    // Flipped, turned and scaled with its object.
    s.object().transform().setLocalScale({2, 1, 1});
    step();
    // Twice as wide about the same centre, the sprite now starts at x = 75 - 50 = 25, so a pixel
    // that was background is covered.
    EXPECT_EQ(px.pixel(26, 50), (Color{1, 0, 0, 1}));
}

TEST_F(DrawOrderTest, FlipsSwapTheTextureCoordinates) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // Without the background quad, vertex 0 belongs to the sprite.
    cam.clearBackground = false;
    SpriteRenderer& s = makeSprite("s", {}, mark(1));
    step();
    Vec2 uv = renderSystem().lastFrame().vertices()[0].uv;  // bottom left
    // v grows downwards in the texture, so the bottom left corner has v = 1. Flipping both ways
    // takes (0, 1) to (1, 0).
    EXPECT_EQ(uv, (Vec2{0, 1}));
    s.setFlipX(true);
    s.setFlipY(true);
    step();
    EXPECT_EQ(renderSystem().lastFrame().vertices()[0].uv, (Vec2{1, 0}));
}

TEST_F(DrawOrderTest, PerspectiveCutsForeshortenedSpritesIntoAGrid) {
    makeCamera(Camera::Projection::Perspective);
    SpriteRenderer& facing = makeSprite("facing", {}, mark(1));
    step();
    // A quad is two triangles, six indices. A sprite facing the camera has the same depth all over
    // and needs no cutting.
    EXPECT_EQ(renderSystem().lastFrame().indices().size(), 12u) << "clear + one quad";
    facing.object().transform().setEulerAngles({0, 60, 0});
    step();
    // The background's six indices and at least four pieces of the sprite. Only a lower bound is
    // checked, so the grid may become finer without breaking this.
    EXPECT_GE(renderSystem().lastFrame().indices().size(), 6u + 4u * 6u);
    // Behind the camera: nothing.
    facing.object().transform().setPosition({0, 0, -20});
    step();
    EXPECT_EQ(renderSystem().lastFrame().indices().size(), 6u);
}

TEST_F(DrawOrderTest, AForeshortenedSpriteKeepsItsTextureInPerspective) {
    renderSystem().setBackend(std::make_unique<OffscreenRenderBackend>(540, 960));
    Camera& cam = makeCamera(Camera::Projection::Perspective);
    // Left half red, right half blue, two units wide, turned away on the left.
    auto sprite = std::make_shared<Sprite>();
    Texture t = Texture::filled(200, 1, {0, 0, 1, 1});
    // The texture starts out blue; the left 100 of its 200 texels get red set and blue cleared,
    // with green and alpha left alone.
    for (std::size_t x = 0; x < 100; ++x) t.rgba[x * 4] = 255, t.rgba[x * 4 + 2] = 0;
    sprite->texture = std::make_shared<Texture>(t);
    sprite->width = 200;
    sprite->height = 1;
    SpriteRenderer& r = makeSprite("wall", {}, {1, 1, 1, 1});
    r.setSprite(Asset<Sprite>(sprite, "code/wall"));
    // The image is one texel high, so it is stretched to 100 times its height to cover the row of
    // pixels read below.
    r.object().transform().setLocalScale({1, 100, 1});
    r.object().transform().setEulerAngles({0, 60, 0});
    step();
    const Texture& px = static_cast<OffscreenRenderBackend&>(renderSystem().backend()).surface();
    // The texture's middle is the world origin, seen at the screen's centre;
    // mapped affinely it would land 3.6 pixels to the right.
    const int centre = static_cast<int>(cam.worldToScreenPoint({0, 0, 0}).x);
    ASSERT_EQ(centre, 270);
    EXPECT_EQ(px.pixel(268, 480), (Color{1, 0, 0, 1}));
    // Two pixels either side of the centre are enough to tell the mappings apart: with the border
    // 3.6 pixels to the right, at about 273.6, this pixel would still be red.
    EXPECT_EQ(px.pixel(272, 480), (Color{0, 0, 1, 1}));
}

// A checkered floor seen from low down, its near edge close to the camera:
// every pixel must show the square that the ray through it meets. Pixels
// within two texels of a square's edge are left out (filtering blends them).
TEST_F(DrawOrderTest, AFloorSeenAtAGlancingAngleKeepsItsSquaresStraight) {
    constexpr int kW = 270, kH = 480, kSquares = 7, kTexels = 128;
    renderSystem().setBackend(std::make_unique<OffscreenRenderBackend>(kW, kH));
    Camera& cam = makeCamera(Camera::Projection::Perspective, {0, 1, -5});
    cam.object().transform().setEulerAngles({15, 0, 0});
    cam.background = {0, 0, 0, 1};
    // 0.4 is exactly 102 / 255, so the dark green survives being stored as a byte and can be
    // compared for equality.
    const Color dark{0, 0.4f, 0, 1}, light{1, 1, 0, 1};
    auto sprite = std::make_shared<Sprite>();
    Texture t = Texture::filled(kSquares * kTexels, kSquares * kTexels, light);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if ((x / kTexels + y / kTexels) % 2) {
                // Four bytes to a texel, rows from the top. A square is dark when its column and
                // row add up to an odd number, so the top left one is light; square() below must
                // keep to the same rule.
                auto at = static_cast<std::size_t>(y * t.width + x) * 4;
                t.rgba[at] = 0, t.rgba[at + 1] = toByte(0.4f), t.rgba[at + 2] = 0;
            }
    sprite->texture = std::make_shared<Texture>(t);
    sprite->width = sprite->height = static_cast<float>(t.width);
    sprite->pixelsPerUnit = static_cast<float>(t.width) / 12;  // 12 units square
    // Centred on z = 1.5 and 12 units long, the floor runs from z = -4.5, half a unit in front of
    // the camera, to 7.5, and from -6 to 6 in x. The numbers in square() depend on this.
    SpriteRenderer& floor = makeSprite("floor", {0, 0, 1.5f}, {1, 1, 1, 1});
    floor.setSprite(Asset<Sprite>(sprite, "code/floor"));
    floor.object().transform().setEulerAngles({90, 0, 0});  // lying flat, its top away from the camera
    step();
    const Texture& px = static_cast<OffscreenRenderBackend&>(renderSystem().backend()).surface();

    // Which square the ray through a pixel's centre meets: 0 light, 1 dark,
    // -1 none or too near an edge to tell.
    auto square = [&](int x, int y) {
        // Pixel rows count from the top but screen points from the bottom, so the centre of row y
        // is at kH - y - 0.5.
        Ray ray = cam.screenPointToRay({static_cast<float>(x) + 0.5f, static_cast<float>(kH - y) - 0.5f});
        // A ray that is level or rises never meets the floor at y = 0; this also keeps the next
        // line from dividing by zero.
        if (ray.direction.y >= 0) return -1;
        Vec3 p = ray.at(-ray.origin.y / ray.direction.y);
        // Texels from the floor's top left, its far left corner.
        const float size = static_cast<float>(t.width);
        // For example the floor's centre, (0, 0, 1.5), gives 448 for both: column 3 and row 3, an
        // even sum, so light.
        const float tu = (p.x + 6) / 12 * size, tv = (7.5f - p.z) / 12 * size;
        if (tu < 0 || tv < 0 || tu >= size || tv >= size) return -1;
        const float du = std::fmod(tu, float{kTexels}), dv = std::fmod(tv, float{kTexels});
        if (du < 2 || du > kTexels - 2 || dv < 2 || dv > kTexels - 2) return -1;
        return (static_cast<int>(tu) / kTexels + static_cast<int>(tv) / kTexels) % 2;
    };
    int checked = 0, wrong = 0;
    // The outermost pixels are left out because each pixel's four neighbours are looked at.
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            // Pixels whose neighbours lie on another square are left out too,
            // where a pixel spans many texels far away.
            const int sq = square(x, y);
            if (sq < 0 || square(x - 1, y) != sq || square(x + 1, y) != sq || square(x, y - 1) != sq ||
                square(x, y + 1) != sq)
                continue;
            ++checked;
            if (px.pixel(x, y) != (sq ? dark : light)) ++wrong;
        }
    // Guards against passing on nothing: if square() turned down nearly all pixels, `wrong` would
    // be 0 as well. At least a quarter of the 129600 pixels must be compared.
    EXPECT_GT(checked, kW * kH / 4);
    EXPECT_LE(wrong, checked / 1000) << wrong << " of " << checked << " pixels show the wrong square";
}

using Elements = std::array<float, 16>;
// Copies the matrix into a std::array, which compares by value where a plain array would compare
// addresses. The copy checks no sizes: the matrix must hold exactly 16 floats.
Elements elements(const Mat4& m) {
    Elements e;
    std::copy(std::begin(m.m), std::end(m.m), e.begin());
    return e;
}

// Records the projection the render system hands out while its camera draws,
// and that of another camera asked for at the same time.
struct ProjectionProbe final : WorldRenderer {
    Vec3 sortPosition() const override { return {}; }
    // Adds nothing to the frame. `system` must be set before the probe is registered, as it is
    // used unchecked; `other` may stay null.
    void drawWorld(DrawList&, const Camera& camera) override {
        seen.push_back(elements(system->projection(camera).worldToClip));
        if (other) seenOther.push_back(elements(system->projection(*other).worldToClip));
    }
    RenderSystem* system = nullptr;
    const Camera* other = nullptr;
    std::vector<Elements> seen, seenOther;
};

TEST_F(DrawOrderTest, TheProjectionHandedToRenderersFollowsTheCameraFromFrameToFrame) {
    Camera& cam = makeCamera(Camera::Projection::Perspective, {0, 0, -10}, "Drawing");
    Camera& other = makeCamera(Camera::Projection::Orthographic, {3, 0, -10}, "Other");
    // The second camera is enabled too. An empty mask keeps it from drawing the probe, which would
    // otherwise record more than one entry a frame.
    other.cullingMask = 0;
    ProjectionProbe probe;
    probe.system = &renderSystem();
    probe.other = &other;
    renderSystem().addRenderer(probe);
    // Worked out from the camera directly, without the render system, so a stale matrix kept there
    // shows up as a difference. The size has to match the screen the system draws to.
    auto fresh = [&](const Camera& c) { return elements(c.screenProjection(1080, 1920).worldToClip); };
    step();
    // Taken before the camera moves, since fresh() always reads the camera's present state.
    const Elements before = fresh(cam);
    cam.object().transform().setPosition({1, 2, -8});
    other.object().transform().setPosition({-3, 0, -10});
    step();
    renderSystem().removeRenderer(probe);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0], before);
    EXPECT_EQ(probe.seen[1], fresh(cam));
    // Makes sure the move really changed the matrix; otherwise the two checks above would prove
    // nothing.
    EXPECT_NE(probe.seen[0], probe.seen[1]);
    ASSERT_EQ(probe.seenOther.size(), 2u);
    EXPECT_EQ(probe.seenOther[1], fresh(other)) << "a camera that is not drawing gets its own projection";
    // Outside a frame, the camera as it is now.
    cam.object().transform().setPosition({0, 5, -8});
    EXPECT_EQ(elements(renderSystem().projection(cam).worldToClip), fresh(cam));
}

TEST_F(DrawOrderTest, AScreenshotSavesTheNextFrame) {
    renderSystem().setBackend(std::make_unique<NullRenderBackend>(20, 30));
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    cam.background = {0, 1, 0, 1};
    const std::string file = testing::TempDir() + "render_screenshot.png";
    // A file left by an earlier run would otherwise pass for the new screenshot.
    std::remove(file.c_str());
    // Only asks for the picture; it is the step after it that draws the frame and writes the file.
    renderSystem().requestScreenshot(file);
    step();
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Texture shot;
    ASSERT_TRUE(decodePng(bytes.str(), shot));
    EXPECT_EQ(shot.width, 20);
    EXPECT_EQ(shot.height, 30);
    EXPECT_EQ(shot.pixel(10, 10), (Color{0, 1, 0, 1}));
    std::remove(file.c_str());
}

TEST_F(DrawOrderTest, SpriteRenderersLoadFromTemplates) {
    // 10 x 20 pixels at 10 pixels per unit make the size of 1 x 2 units checked below.
    engine().resources().addFile("Sprites/box.json", R"({"size": [10, 20], "pixelsPerUnit": 10,
        "shapes": [{"rect": [0, 0, 10, 20], "fill": "#fff"}]})");
    // Refers to the sprite by its path without the extension. The last two digits of the colour
    // are alpha, 0x80 = 128.
    engine().resources().addFile("Prefabs/Box.json", R"({"name": "Box", "components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "Sprites/box", "color": "#ff000080", "flipX": true, "sortingOrder": 3, "layer": 2}}]})");
    SceneObject* o = engine().resources().instantiate("Prefabs/Box");
    ASSERT_NE(o, nullptr) << testing::PrintToString(log().texts());
    auto* r = o->getComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->size(), (Vec2{1, 2}));
    EXPECT_EQ(r->color(), Color::rgba8(255, 0, 0, 128));
    EXPECT_TRUE(r->flipX());
    EXPECT_EQ(r->sortingOrder(), 3);
    EXPECT_EQ(r->renderLayer(), 2);
    // Setting the colour through the ColorTarget base must change the renderer's own colour, not a
    // second one.
    ColorTarget* asColour = r;
    asColour->setColor({0, 1, 0, 1});
    EXPECT_EQ(r->color(), (Color{0, 1, 0, 1}));
}

}  // namespace
