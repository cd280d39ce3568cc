/*
 * Checks that two fingers moving apart or together change the camera's field of view, and that the
 * camera can drift while they do. Each test sets a field of view, plays a pinch and reads the
 * camera afterwards. The change follows the difference in finger distance in pixels, scaled by
 * ZoomSpeed and held between the narrowest and widest view.
 */
#include "game/input/PanZoom.h"

#include <gmock/gmock.h>

#include "tests/game/input/world_fixture.h"

using namespace engine;

namespace {

class PanZoomTest : public inputtest::WorldTest {
  protected:
    PanZoomTest() {
        zoomer = engine().createObject("zoom").addComponent<PanZoom>();
        zoomer->_cam = camera;
    }
    // Two fingers on a horizontal line through `center`, `from` px apart,
    // moving to `to` px apart in one frame, then lifted.
    void pinch(Vec2 center, float from, float to) {
        // The single step puts the whole change of distance into one frame, so each expected value
        // comes from one calculation.
        sim().pinch(center, from, to, 1);
        play();
    }
    PanZoom* zoomer = nullptr;
};

struct PinchCase {
    const char* name;
    float fieldOfView, from, to, expected;
};

void PrintTo(const PinchCase& c, std::ostream* os) {
    *os << c.name;
}

class PinchTableTest : public PanZoomTest, public testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTableTest, ChangesTheFieldOfViewWithinTheLimits) {
    const PinchCase& c = GetParam();
    camera->fieldOfView = c.fieldOfView;
    pinch({540, 960}, c.from, c.to);
    EXPECT_NEAR(camera->fieldOfView, c.expected, 1e-4f);
    EXPECT_EQ(camera->transform().position(), (Vec3{}));  // moveSpeed 0: no drift
}

// At the default speed 100 px of change is worth 1 degree, and spreading narrows the view: 25
// becomes 24. In LongSpreadClamps 900 px would take 20 down to 11, which is held at 15.
INSTANTIATE_TEST_SUITE_P(Limits, PinchTableTest,
                         testing::Values(PinchCase{"SpreadZoomsIn", 25, 200, 300, 24},
                                         PinchCase{"PinchZoomsOut", 25, 300, 200, 26},
                                         PinchCase{"SpreadStopsAtTheNarrowest", 15, 200, 300, 15},
                                         PinchCase{"PinchStopsAtTheWidest", 30, 300, 200, 30},
                                         PinchCase{"LongSpreadClamps", 20, 100, 1000, 15},
                                         PinchCase{"StillFingersChangeNothing", 22, 300, 300, 22}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PanZoomTest, ZoomSpeedScalesTheStep) {
    camera->fieldOfView = 25;
    zoomer->ZoomSpeed = 2.5f;
    // 100 px at speed 2.5 is 2.5 degrees, so 25 becomes 22.5.
    pinch({540, 960}, 200, 300);
    EXPECT_NEAR(camera->fieldOfView, 22.5f, 1e-4f);
}

TEST_F(PanZoomTest, OneOrThreeFingersDoNothing) {
    camera->fieldOfView = 25;
    sim().drag({100, 100}, {900, 1500}, 4);
    play();
    EXPECT_EQ(camera->fieldOfView, 25);
    auto feed = [](PointerEvent::Kind k, std::int64_t id, Vec2 p) { Input::feed({k, true, id, p}); };
    for (std::int64_t id = 0; id < 3; ++id) feed(PointerEvent::Kind::Down, id, {100.0f * static_cast<float>(id), 500});
    step();
    // The first two fingers go from 100 px to 300 px apart, which would zoom by 2 degrees if the
    // third finger were ignored.
    for (std::int64_t id = 0; id < 3; ++id) feed(PointerEvent::Kind::Move, id, {300.0f * static_cast<float>(id), 500});
    step();
    EXPECT_EQ(camera->fieldOfView, 25);
}

TEST_F(PanZoomTest, SpreadingDriftsTheCameraTowardsThePointerByMoveSpeed) {
    camera->fieldOfView = 25;
    zoomer->moveSpeed = 6;
    // The pointer is the first finger, the left one of the pair.
    pinch({440, 960}, 200, 300);
    Vec3 nearLeft = camera->transform().position();
    // Back to the origin, so that both drifts are measured from the same start.
    camera->transform().setPosition({});
    pinch({1000, 1700}, 100, 150);
    Vec3 upRight = camera->transform().position();
    EXPECT_GT(nearLeft.x, 0);
    EXPECT_GT(nearLeft.y, 0);
    // The second spread is only 50 px against 100, yet drifts further, because its pointer is
    // further right and higher up.
    EXPECT_GT(upRight.x, nearLeft.x);
    EXPECT_GT(upRight.y, nearLeft.y);
    EXPECT_EQ(upRight.z, 0);
}

}  // namespace
