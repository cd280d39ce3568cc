/*
 * Checks how a canvas gets its scale, size and screen area from the screen or a camera's viewport,
 * and how the UI system uses canvases for hit tests and draw order. The scaling cases compare the
 * plain formula with a live canvas for several screen shapes. Tests that resize the screen or
 * switch the canvas's camera run a step() before they read the new values.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// One screen size in pixels with the scale and canvas size expected for a reference of 1080 x
// 1920.
struct ScaleCase {
    const char* name;
    int width, height;
    float scale;
    // The screen size divided by the scale, so one axis equals the reference and the other is at
    // least as long.
    Vec2 canvasSize;  // canvas units
};

class CanvasScaling : public uitest::UITest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheReferenceAndGivesTheRestToTheOtherAxis) {
    const ScaleCase& c = GetParam();
    // The formula is checked without a canvas first, so a failure here is told apart from one in
    // the layout below.
    EXPECT_FLOAT_EQ(Canvas::scaleFor({static_cast<float>(c.width), static_cast<float>(c.height)}, {1080, 1920}),
                    c.scale);
    screen().resize(c.width, c.height);
    step();
    // The fixture's canvas is never given a reference size, so this also needs its default to be
    // 1080 x 1920.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-2f);
    // The canvas covers the screen: its corners are the screen's corners.
    Vec3 corners[4];
    // Corner 0 is the lower left and corner 2 the upper right. They come out in pixels, with the
    // scale already applied.
    UIRect::of(canvas->object()).worldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
}

// The scale is the smaller of the two ratios. For 720 x 1600 these are 720 / 1080 = 0.667 and 1600
// / 1920 = 0.833, so 0.667 wins and the canvas is 1080 x 2400 units.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         testing::Values(ScaleCase{"Reference", 1080, 1920, 1, {1080, 1920}},
                                         ScaleCase{"HalfSize", 540, 960, 0.5f, {1080, 1920}},
                                         ScaleCase{"TallerPhone", 1080, 2340, 1, {1080, 2340}},
                                         ScaleCase{"SmallTallPhone", 720, 1600, 2.0f / 3.0f, {1080, 2400}},
                                         ScaleCase{
                                             "Tablet", 1536, 2048, 2048.0f / 1920.0f, {1536 * 1920.0f / 2048.0f, 1920}},
                                         ScaleCase{"Landscape", 1920, 1080, 0.5625f, {1920 / 0.5625f, 1920}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CanvasScaleFor, DegenerateAreasScaleByOne) {
    // A zero side would give a ratio of 0 or a division by zero, and canvas sizes are themselves
    // divided by the scale.
    EXPECT_EQ(Canvas::scaleFor({0, 100}, {1080, 1920}), 1);
    EXPECT_EQ(Canvas::scaleFor({100, 100}, {0, 1920}), 1);
}

class CanvasTest : public uitest::UITest {};

TEST_F(CanvasTest, ElementsLandOnScreenPixelsAtAnyScale) {
    Image& box = element("box", {100, 200, 200, 100});
    // Half the reference size gives scale 0.5, so the box at 100..300 by 200..300 units lands on
    // pixels 50..150 by 100..150.
    screen().resize(540, 960);
    step();
    EXPECT_EQ(engine().system<UISystem>().raycast({60, 110}), &box);      // inside (50..150, 100..150)
    EXPECT_EQ(engine().system<UISystem>().raycast({160, 110}), nullptr);  // right of it
    sim().tap({100, 120});
    // The log may be added after the tap is queued, because no event is sent until play() runs the
    // frames.
    logOn(box.object());
    play();
    EXPECT_THAT(events, testing::ElementsAre("box:down", "box:up", "box:click"));
}

TEST_F(CanvasTest, CameraCanvasCoversItsViewportAndFallsBackToOverlay) {
    SceneObject& camObject = engine().createObject("UICamera");
    auto* cam = camObject.addComponent<Camera>();
    cam->viewport = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    canvas->renderMode = Canvas::RenderMode::Camera;
    canvas->camera = cam;
    step();
    EXPECT_EQ(canvas->layerCamera(), cam);
    EXPECT_EQ(canvas->screenArea(1080, 1920), (Rect{540, 0, 540, 1920}));
    // The viewport is 540 x 1920 pixels, so the ratios are 0.5 and 1, and the smaller one is used.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    Vec3 corners[4];
    UIRect::of(canvas->object()).worldCorners(corners);
    EXPECT_NEAR(corners[0].x, 540, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1080, 1e-3f);

    // The canvas keeps its camera mode and pointer; only the camera is off, and the area becomes
    // the whole screen.
    cam->setEnabled(false);
    step();
    EXPECT_EQ(canvas->layerCamera(), nullptr);
    EXPECT_EQ(canvas->screenArea(1080, 1920), (Rect{0, 0, 1080, 1920}));
}

TEST_F(CanvasTest, DrawOrderFollowsCamerasThenOverlaysBySortingOrder) {
    auto canvasOn = [&](const char* name, int order, Camera* cam) {
        auto* c = engine().createObject(name).addComponent<Canvas>();
        c->sortingOrder = order;
        if (cam) {
            c->renderMode = Canvas::RenderMode::Camera;
            c->camera = cam;
        }
        return c;
    };
    auto* near = engine().createObject("near").addComponent<Camera>();
    near->depth = 5;
    auto* far = engine().createObject("far").addComponent<Camera>();
    far->depth = -1;
    Canvas* overlayHigh = canvasOn("overlayHigh", 3, nullptr);
    Canvas* onNear = canvasOn("onNear", 100, near);
    Canvas* onFar = canvasOn("onFar", 0, far);
    Canvas* overlayLow = canvasOn("overlayLow", -2, nullptr);
    // Cameras go by depth first, so onFar (-1) precedes onNear (5) despite the sorting orders 0
    // and 100. Overlays follow by sorting order, with the fixture's canvas at its default between
    // -2 and 3.
    EXPECT_THAT(engine().system<UISystem>().drawOrder(),
                testing::ElementsAre(onFar, onNear, overlayLow, canvas, overlayHigh));
}

TEST_F(CanvasTest, NestedCanvasIsPartOfItsParentAndHidesItsPartWhenDisabled) {
    Image& panel = element("panel", {0, 0, 500, 500});
    auto* nested = panel.object().addComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    Image& inner = element("inner", {0, 0, 100, 100}, &panel.object());
    step();
    auto& ui = engine().system<UISystem>();
    EXPECT_EQ(ui.raycast({50, 50}), &inner);
    nested->setEnabled(false);
    // The nested canvas sits on the panel itself, so the panel goes too: the ray finds nothing
    // rather than falling through to it. No step() is needed for this.
    EXPECT_EQ(ui.raycast({50, 50}), nullptr);
}

}  // namespace
