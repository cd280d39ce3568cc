/*
 * Checks how a camera converts between world, viewport and screen points, how it fits a scene to
 * screens of different shapes, which camera counts as main, and how its fields load from a
 * template. Expected values are worked out by hand for simple views, and round trips cover turned
 * cameras and partial viewports, where hand-made numbers would be hard to follow. Screen points
 * are in pixels from the bottom left, with z as the distance in front of the camera. The render
 * fixture supplies the cameras and the screen, 1080 x 1920 unless a test replaces it.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/render/render_fixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// Each component is checked on its own, so a failure names the axis, and the text tells which of a
// test's many points it was.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public RenderTest {};

// A camera 10 units in front of the origin, on a 1080 x 1920 screen.
TEST_F(CameraTest, PerspectiveMapsKnownPointsToTheScreen) {
    Camera& cam = makeCamera(Camera::Projection::Perspective);
    cam.fieldOfView = 60;
    // The field of view spans the full height, so half of it, 30 degrees, gives 10 * 0.577 = 5.77
    // units above the centre. The width follows from the aspect: 5.77 * 0.5625 = 3.25.
    const float halfHeight = 10 * std::tan(30 * kDegToRad);  // at distance 10
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    expectNear(cam.worldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
    expectNear(cam.worldToScreenPoint({0, halfHeight, 0}), {540, 1920, 10}, 1e-2f, "top edge");
    expectNear(cam.worldToScreenPoint({-halfWidth, -halfHeight, 0}), {0, 0, 10}, 1e-2f, "bottom-left corner");
    // Twice as far, half as far from the centre.
    expectNear(cam.worldToScreenPoint({0, halfHeight, 10}), {540, 1440, 20}, 1e-2f, "farther");
    EXPECT_NEAR(cam.aspect(), 1080.0f / 1920.0f, 1e-6f);
}

TEST_F(CameraTest, OrthographicMapsKnownPointsToTheScreenWhateverTheDistance) {
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // The size is half the visible height, so y = 5 is the top edge, and the half width is 5 *
    // 0.5625 = 2.81.
    cam.orthographicSize = 5;
    const float halfWidth = 5 * 1080.0f / 1920.0f;
    expectNear(cam.worldToScreenPoint({0, 5, 0}), {540, 1920, 10}, 1e-3f, "top edge");
    // The camera stands at z = -10, so a point at z = 30 is 40 away. Its x and y on the screen
    // stay those of the corner, as distance does not shrink anything here.
    expectNear(cam.worldToScreenPoint({halfWidth, -5, 30}), {1080, 0, 40}, 1e-2f, "bottom-right, farther");
    expectNear(cam.screenToWorldPoint({0, 960, 10}), {-halfWidth, 0, 0}, 1e-4f, "left edge");
}

// A 9:16 scene, 19.2 units high and 10.8 wide, on screens of other shapes.
struct FitCase {
    const char* name;
    int width, height;
    // Width divided by height of the authored scene; 0 turns the fit off, and the height alone
    // then decides what is shown.
    float fitWidthAspect;
    float halfWidth, halfHeight;  // the world the screen shows
    float left, right;            // where it shows it, in pixels across
};

class CameraFitTest : public RenderTest, public testing::WithParamInterface<FitCase> {};

TEST_P(CameraFitTest, AWidthFitShowsTheAuthoredWidthOnEveryScreen) {
    const FitCase& p = GetParam();
    // The size of the screen comes from the backend, so it is replaced before any point is
    // converted.
    renderSystem().setBackend(std::make_unique<NullRenderBackend>(p.width, p.height));
    Camera& cam = makeCamera(Camera::Projection::Orthographic);
    // Half of the authored 19.2 units. With the fit on, the half width to keep is 9.6 * 0.5625 =
    // 5.4.
    cam.orthographicSize = 9.6f;
    cam.fitWidthAspect = p.fitWidthAspect;
    const float h = static_cast<float>(p.height);
    expectNear(cam.worldToScreenPoint({p.halfWidth, p.halfHeight, 0}), {p.right, h, 10}, 0.05f, "top right corner");
    expectNear(cam.screenToWorldPoint({p.left, 0, 10}), {-p.halfWidth, -p.halfHeight, 0}, 1e-3f, "bottom left corner");
    // What is drawn agrees with the points pointers and bubbles use.
    ScreenProjection drawn = cam.screenProjection(p.width, p.height);
    // The drawn area must start and end where the converted points do; on the tablet that is 192
    // to 1344, leaving a bar on either side.
    EXPECT_NEAR(drawn.x, p.left, 0.01f);
    EXPECT_NEAR(drawn.x + drawn.width, p.right, 0.01f);
    // The bottom right corner of the visible world must reach clip x = 1 and y = -1, the edge of
    // the drawn area and not of the whole screen.
    Vec3 ndc = drawn.worldToClip.transformPoint({p.halfWidth, -p.halfHeight, 0});
    EXPECT_NEAR(ndc.x, 1, 1e-4f);
    EXPECT_NEAR(ndc.y, -1, 1e-4f);
}

// On a taller screen the width stays and the height grows: 5.4 * 2340 / 1080 = 11.7. On the wider
// tablet the height stays and (1536 - 1152) / 2 = 192 pixels are left at each side. Without a fit
// the height stays 9.6 and the width follows the screen, 9.6 * 1536 / 2048 = 7.2.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         testing::Values(FitCase{"reference", 1080, 1920, 0.5625f, 5.4f, 9.6f, 0, 1080},
                                         FitCase{"tallPhone", 1080, 2340, 0.5625f, 5.4f, 11.7f, 0, 1080},
                                         FitCase{"tallerPhone", 1080, 2400, 0.5625f, 5.4f, 12, 0, 1080},
                                         // Bars at the sides: 0.5625 * 2048 = 1152 pixels in the middle.
                                         FitCase{"tablet", 1536, 2048, 0.5625f, 5.4f, 9.6f, 192, 1344},
                                         FitCase{"tallPhoneWithoutFit", 1080, 2340, 0, 9.6f * 1080 / 2340, 9.6f, 0,
                                                 1080},
                                         FitCase{"tabletWithoutFit", 1536, 2048, 0, 7.2f, 9.6f, 0, 1536}),
                         [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

struct RoundTrip {
    const char* name;
    Camera::Projection projection;
    Vec3 position, euler;
    // Left, bottom, width and height as fractions of the screen.
    Vec4 viewport;
};

class CameraRoundTripTest : public RenderTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTripTest, ScreenAndWorldPointsConvertBothWays) {
    const RoundTrip& p = GetParam();
    Camera& cam = makeCamera(p.projection, p.position);
    cam.transform().setEulerAngles(p.euler);
    cam.viewport = p.viewport;
    // Some of these points lie outside the half viewport: its left edge is at 540 and its bottom
    // at 480, so (0, 0) becomes (-1, -0.5). The conversions must carry on past the edges and not
    // clamp, or the way back would miss.
    const Vec3 screens[] = {{540, 960, 10}, {0, 0, 1}, {1079, 1919, 250}, {200, 1500, 0.5f}, {800, 300, 42}};
    for (Vec3 s : screens) {
        Vec3 world = cam.screenToWorldPoint(s);
        // The tolerance grows with depth, since float error does: 0.02 pixels up to a depth of 50,
        // then 0.1 at 250.
        expectNear(cam.worldToScreenPoint(world), s, 2e-2f * std::max(1.0f, s.z / 50), "screen -> world -> screen");
        Vec3 viewport = cam.screenToViewportPoint(s);
        expectNear(cam.viewportToScreenPoint(viewport), s, 1e-3f, "screen -> viewport -> screen");
        expectNear(cam.viewportToWorldPoint(viewport), world, 1e-2f, "viewport -> world");
        // The ray through the point passes through the world point.
        Ray ray = cam.screenPointToRay({s.x, s.y});
        EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
        Vec3 toPoint = world - ray.origin;
        // The dot product is a distance along the ray only because the direction has length 1, as
        // checked just above. If the world point lay off the ray, at(along) would give the nearest
        // point on it and the comparison would fail.
        float along = toPoint.dot(ray.direction);
        expectNear(ray.at(along), world, 2e-2f * std::max(1.0f, s.z / 50), "point on the ray");
    }
    const Vec3 worlds[] = {{0, 0, 0}, {3, -2, 7}, {-1, 4, 20}};
    for (Vec3 w : worlds) {
        Vec3 s = cam.worldToScreenPoint(w);
        // Points nearer than the near plane are left out as well, so a turned camera may check
        // fewer than three points.
        if (s.z <= cam.nearClip) continue;  // behind the camera
        expectNear(cam.screenToWorldPoint(s), w, 1e-2f, "world -> screen -> world");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTripTest,
    testing::Values(
        RoundTrip{"perspective", Camera::Projection::Perspective, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        RoundTrip{"orthographic", Camera::Projection::Orthographic, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        RoundTrip{"turnedPerspective", Camera::Projection::Perspective, {4, 12, -6}, {35, -20, 10}, {0, 0, 1, 1}},
        RoundTrip{"turnedOrthographic", Camera::Projection::Orthographic, {-3, 2, -8}, {10, 45, 0}, {0, 0, 1, 1}},
        RoundTrip{"halfViewport", Camera::Projection::Perspective, {0, 1, -10}, {5, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}}),
    [](const testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

TEST_F(CameraTest, ViewportPointsRunAcrossTheCamerasPartOfTheScreen) {
    Camera& cam = makeCamera(Camera::Projection::Perspective);
    // The right half of the screen: viewport x = 0 is pixel 540, x = 1 is pixel 1080, and the
    // centre is 540 + 270 = 810. The depth passes through unchanged.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam.pixelWidth(), 540);
    expectNear(cam.screenToViewportPoint({540, 960, 3}), {0, 0.5f, 3}, 1e-5f, "left edge of the viewport");
    expectNear(cam.viewportToScreenPoint({1, 1, 0}), {1080, 1920, 0}, 1e-3f, "top right");
    // The world origin in front of it is at the viewport's centre.
    expectNear(cam.worldToScreenPoint({0, 0, 0}), {810, 960, 10}, 1e-2f, "centre of the right half");
}

TEST_F(CameraTest, TheRayThroughTheCentreLooksAlongTheCamerasAxis) {
    Camera& cam = makeCamera(Camera::Projection::Perspective, {1, 2, 3});
    cam.transform().setEulerAngles({0, 90, 0});  // now looking along +x
    Ray ray = cam.screenPointToRay({540, 960});
    expectNear(ray.direction, {1, 0, 0}, 1e-4f, "direction");
    // The ray starts on the near plane and not at the camera, so after the turn the offset shows
    // up in x.
    expectNear(ray.origin, {1 + cam.nearClip, 2, 3}, 1e-4f, "starts on the near plane");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = makeCamera(Camera::Projection::Perspective, {}, "Other");
    Camera& first = makeCamera(Camera::Projection::Perspective, {}, "First");
    Camera& second = makeCamera(Camera::Projection::Perspective, {}, "Second");
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not main";
    // The second camera is tagged before the first, yet the first wins: the order of enabling
    // decides, not the order of tagging.
    second.object().setTag("MainCamera");
    first.object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first) << "enabled first";
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // An inactive object takes its camera out of the running just as disabling the component does,
    // and with the first camera still disabled none is left.
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.setEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    engine().destroy(first.object());
    // The camera must be gone from the lookup once a step has followed destroy(); the second one
    // is still inactive, so the answer is null.
    step();
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, AuthoredFieldsLoadFromATemplate) {
    // The projection is given by name and the colour as hex text, so loading has to parse both and
    // not just copy numbers.
    engine().resources().addFile("Prefabs/Cam.json", R"({"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"projection": "Orthographic", "orthographicSize": 7.5, "depth": -1,
         "background": "#102030", "clearBackground": false, "viewport": [0, 0, 0.5, 1], "cullingMask": 0}}]})");
    SceneObject* o = engine().resources().instantiate("Prefabs/Cam");
    ASSERT_NE(o, nullptr);
    Camera* c = o->getComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->projection, Camera::Projection::Orthographic);
    EXPECT_EQ(c->orthographicSize, 7.5f);
    EXPECT_EQ(c->background, Color::rgba8(0x10, 0x20, 0x30));
    // A culling mask of 0 has no layer's bit set, so even layer 0 is not drawn.
    EXPECT_FALSE(c->drawsLayer(0));
    // The tag in the template is applied as well, which makes the new camera the main one without
    // further calls.
    EXPECT_EQ(Camera::main(), c);
}

}  // namespace
