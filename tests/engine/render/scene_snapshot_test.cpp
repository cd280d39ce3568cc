// A small scene drawn headless: vector sprites under an orthographic camera,
// particles, and text in a screen layer. Set PL_RENDER_SNAPSHOT to a file name
// to keep the frame as a PNG and look at it.

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/content/resources.h"
#include "engine/render/font.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// Coordinates run down from the top, with the roof above y = 115 and the wall ending at 230, while
// the pivot marks the middle of the bottom edge. Placing the sprite therefore stands the house on
// its position. Later shapes cover earlier ones, so the door and window follow the wall.
const char* kHouse = R"({
  "size": [200, 240], "resolution": 2, "pivot": [0.5, 0],
  "colors": {"wall": "#f4e3c1", "roof": "#b5533c", "ink": "#5a3b2e"},
  "shapes": [
    {"rect": [30, 110, 140, 120], "fill": "wall", "outline": "ink", "outlineWidth": 4},
    {"polygon": [[15, 115], [100, 30], [185, 115]], "fill": "roof", "outline": "ink", "outlineWidth": 4},
    {"rect": [85, 160, 30, 70], "radius": 6, "fill": "#7a4b2f"},
    {"circle": [60, 150, 12], "fill": "#9fd3f0", "outline": "ink", "outlineWidth": 3},
    {"line": [[140, 70], [140, 35], [160, 35], [160, 88]], "width": 6, "fill": "#6b6b6b"}
  ]})";

// The order of the shapes makes the layers: the dress covers the tops of the legs, and the face
// lies over the back of the hair and under the fringe. Each eye is an ellipse around the origin
// that its group's offset moves into place.
const char* kGirl = R"({
  "size": [120, 200], "resolution": 2, "pivot": [0.5, 0],
  "colors": {"skin": "#f2c18d", "hair": "#4a2c1a", "dress": "#e0525b", "ink": "#2b1d14"},
  "shapes": [
    {"line": [[48, 150], [44, 196]], "width": 9, "fill": "skin"},
    {"line": [[72, 150], [76, 196]], "width": 9, "fill": "skin"},
    {"polygon": [[40, 82], [80, 82], [100, 160], [20, 160]], "smooth": false, "fill": "dress", "outline": "ink", "outlineWidth": 2},
    {"line": [[42, 90], [24, 130]], "width": 8, "fill": "skin"},
    {"line": [[78, 90], [96, 130]], "width": 8, "fill": "skin"},
    {"ellipse": [60, 48, 30, 32], "fill": "hair"},
    {"circle": [60, 55, 24], "fill": "skin", "outline": "ink", "outlineWidth": 2},
    {"polygon": [[34, 46], [50, 24], [86, 30], [86, 46], [60, 36]], "smooth": true, "fill": "hair"},
    {"group": [{"ellipse": [0, 0, 3, 4], "fill": "ink"}], "offset": [51, 56]},
    {"group": [{"ellipse": [0, 0, 3, 4], "fill": "ink"}], "offset": [69, 56]},
    {"line": [[52, 68], [60, 72], [68, 68]], "smooth": true, "width": 2.5, "fill": "ink"},
    {"circle": [44, 64, 5], "fill": "#f08080", "opacity": 0.5},
    {"circle": [76, 64, 5], "fill": "#f08080", "opacity": 0.5}
  ]})";

const char* kBubble = R"({
  "size": [120, 80], "border": [30, 30, 30, 30],
  "shapes": [{"rect": [4, 4, 112, 72], "radius": 28, "fill": "#ffffff", "outline": "#2b1d14", "outlineWidth": 4}]})";

// A caption box at the top of the screen, as a canvas would draw it.
class CaptionLayer final : public ScreenLayer {
  public:
    CaptionLayer(Asset<Font> font, Asset<Sprite> bubble) : font_(std::move(font)), bubble_(std::move(bubble)) {}
    // No camera: drawLayer places everything in screen pixels.
    const Camera* layerCamera() const override { return nullptr; }
    int layerSortOrder() const override { return 0; }
    // On the 540 pixel wide screen the box covers x from 40 to 500 and y from 40 to 240, the area
    // the test searches for ink. The height is not needed, as the box hangs from the top.
    void drawLayer(DrawList& list, int width, int) override {
        const float x = 40, y = 40, w = static_cast<float>(width) - 80, h = 200;
        // The list gets a bare pointer, and bubble_ keeps the texture alive behind it.
        list.setTexture(bubble_->texture.get());
        list.addRect(x, y, w, h, {1, 1, 1, 0.95f});
        TextStyle style;
        style.size = 30;
        style.align = TextAlign::Center;
        style.verticalAlign = TextVerticalAlign::Middle;
        // The layout is a member so that the test can read its line count after the frame. The
        // wrap width is 60 less than the box, which with the x + 30 below leaves a margin of 30 on
        // both sides.
        layout = layoutText(*font_, "Mia wonders who lives in the little house by the hill. Shall we knock?", style,
                            w - 60, h);
        addText(list, layout, {x + 30, y}, {0.17f, 0.11f, 0.08f, 1});
    }
    TextLayout layout;

  private:
    Asset<Font> font_;
    Asset<Sprite> bubble_;
};

TEST_F(RenderTest, ASceneRendersHeadlessWithShapesParticlesAndText) {
    // Takes the place of the fixture's 1080 by 1920 backend, so that all frames here, counted or
    // drawn, have the size of the final picture.
    renderSystem().setBackend(std::make_unique<NullRenderBackend>(540, 960));
    engine().resources().addFile("Sprites/house.json", kHouse);
    engine().resources().addFile("Sprites/girl.json", kGirl);
    engine().resources().addFile("Sprites/bubble.json", kBubble);

    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    cam.orthographicSize = 4.8f;
    cam.background = Color::rgba8(168, 216, 234);

    auto place = [&](const char* name, const char* sprite, Vec3 at, float scale, int order) {
        SceneObject& o = engine().createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale({scale, scale, 1});
        auto* r = o.addComponent<SpriteRenderer>();
        // The path has no extension, and the file of that name with .json must have been added
        // before this runs.
        r->setSprite(Resources::load<Sprite>(sprite));
        r->setSortingOrder(order);
        return r;
    };
    place("House", "Sprites/house", {-0.6f, -2.6f, 0}, 1.2f, 0);
    place("Mia", "Sprites/girl", {1.3f, -3.4f, 0}, 1.0f, 1);

    SceneObject& fx = engine().createObject("Confetti");
    fx.transform().setPosition({0, 1, 0});
    auto* confetti = fx.addComponent<ParticleSystem>();
    confetti->burstCount = 40;
    confetti->speed = {2, 5};
    confetti->gravity = {0, -6, 0};
    confetti->startSize = {0.12f, 0.2f};
    confetti->spin = {-180, 180};
    confetti->colors = {Color::rgba8(255, 94, 91), Color::rgba8(255, 237, 102), Color::rgba8(0, 206, 203)};
    confetti->sortingOrderValue = 5;
    // The burst from adding the component used the default fields; toggling the object replaces it
    // with one that uses these.
    fx.setActive(false);
    fx.setActive(true);

    CaptionLayer caption(defaultFont(), Resources::load<Sprite>("Sprites/bubble"));
    renderSystem().addLayer(caption);
    step(11);  // let the confetti fly; only the last frame is drawn in pixels
    // The render system takes ownership on the next line. The bare pointer is kept to read the
    // surface, and stays valid while this backend is the one in use.
    auto* backend = new OffscreenRenderBackend(540, 960);
    renderSystem().setBackend(std::unique_ptr<RenderBackend>(backend));
    step();
    // The caption is a local that the render system knows by reference, and the engine outlives
    // this function, so it must be taken out before it is destroyed.
    renderSystem().removeLayer(caption);

    const Texture& px = backend->surface();
    if (const char* keep = std::getenv("PL_RENDER_SNAPSHOT")) backend->savePng(keep);
    // A sprite that failed to load would be logged, so this catches problems that the few sampled
    // pixels miss.
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
    // Sky in the bottom corner, the wall's colour in the middle of the house.
    EXPECT_EQ(px.pixel(2, 958), cam.background);
    // A point 0.6 left of the house's base and 0.5 above it, where the wall is plain, away from
    // door and window.
    Vec3 wall = cam.worldToScreenPoint({-0.6f - 0.6f, -2.6f + 0.5f, 0});
    // Screen points count y up from the bottom and texture rows count down from the top, hence the
    // 960 - y.
    Color w = px.pixel(static_cast<int>(wall.x), 960 - static_cast<int>(wall.y));
    // 0xf4 and 0xc1 are the red and blue of the wall colour in the house's JSON.
    EXPECT_NEAR(w.r, 0xf4 / 255.0f, 0.02f);
    EXPECT_NEAR(w.b, 0xc1 / 255.0f, 0.02f);
    // Dark text pixels inside the caption.
    ASSERT_GT(caption.layout.lineCount, 1);
    // The text's red is 0.17, below the limit of 0.3, while the white fill of the bubble is far
    // above it.
    int ink = 0;
    for (int y = 40; y < 240; ++y)
        for (int x = 40; x < 500; ++x) ink += px.pixel(x, y).r < 0.3f;
    EXPECT_GT(ink, 500);
}

}  // namespace
