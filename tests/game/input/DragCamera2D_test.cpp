/*
 * Checks that a finger dragged over a full-screen detector pans the camera, that limits tied to
 * the field of view bound the pan, and that scripted moves end at the right place and report back.
 * Simulated input passes through the UI dispatcher to the gesture detector, whose events move a
 * pan target; the camera then eases towards that target frame by frame. Queued input takes effect
 * once play() or step() runs frames, so the expectations follow those calls. The last part uses
 * the gameplay scene's own detector and camera, where colliders in the world must still receive
 * their presses.
 */
#include "game/input/DragCamera2D.h"

#include <gmock/gmock.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider_events.h"
#include "game/input/TouchScript.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/game/support/game_test.h"

using namespace engine;

namespace {

// A full-screen gesture detector (the scene's shared one), a perspective
// camera with the drag camera on it, and wide limits unless a test narrows them.
class DragCamera2DTest : public uitest::UITest {
  protected:
    // The detector and the tagged camera must both exist before the closing step(), because that
    // frame is when the drag camera connects to them. A field of view of 30 lies halfway between
    // 20 and 40, so the limits in force are the average of the two authored sets.
    DragCamera2DTest() {
        element("surface", {0, 0, 1080, 1920}).object().addComponent<TouchScript>();
        SceneObject& o = engine().createObject("Main Camera");
        o.setTag("MainCamera");
        cam = o.addComponent<Camera>();
        drag = o.addComponent<DragCamera2D>();
        drag->minFov = 20;
        drag->maxFov = 40;
        cam->fieldOfView = 30;
        limits(-100, 100, -100, 100);
        step();  // the first frame: subscribed, the main camera taken
    }
    // Gives both authored sets the same values, so the limits hold whatever the field of view. The
    // yLimit fields bound the camera's z, not its height.
    void limits(float minX, float maxX, float minZ, float maxZ) {
        drag->min_xLimit_AtMinFOV = drag->min_xLimit_AtMaxFOV = minX;
        drag->max_xLimit_AtMinFOV = drag->max_xLimit_AtMaxFOV = maxX;
        drag->min_yLimit_AtMinFOV = drag->min_yLimit_AtMaxFOV = minZ;
        drag->max_yLimit_AtMinFOV = drag->max_yLimit_AtMaxFOV = maxZ;
    }
    Vec3 where() const { return drag->transform().localPosition(); }

    Camera* cam = nullptr;
    DragCamera2D* drag = nullptr;
};

TEST_F(DragCamera2DTest, LimitsFollowTheFieldOfViewBetweenTheTwoAuthoredSets) {
    drag->min_xLimit_AtMinFOV = -2;
    drag->min_xLimit_AtMaxFOV = -6;
    drag->max_xLimit_AtMinFOV = 2;
    drag->max_xLimit_AtMaxFOV = 10;
    drag->min_yLimit_AtMinFOV = 0;
    drag->min_yLimit_AtMaxFOV = -4;
    drag->max_yLimit_AtMinFOV = 1;
    drag->max_yLimit_AtMaxFOV = 5;
    // At 30 the fraction is (30 - 20) / (40 - 20) = 0.5, so the lower x limit is -2 + 0.5 * -4 =
    // -4 and the upper one 2 + 0.5 * 8 = 6.
    step();
    EXPECT_FLOAT_EQ(drag->min_xLimit, -4);
    EXPECT_FLOAT_EQ(drag->max_xLimit, 6);
    EXPECT_FLOAT_EQ(drag->min_yLimit, -2);
    EXPECT_FLOAT_EQ(drag->max_yLimit, 3);
    // Outside the range the limits run on.
    cam->fieldOfView = 50;
    // The fraction is now 1.5 and is not held at 1: -2 + 1.5 * -4 = -8 and 2 + 1.5 * 8 = 14.
    step();
    EXPECT_FLOAT_EQ(drag->min_xLimit, -8);
    EXPECT_FLOAT_EQ(drag->max_xLimit, 14);
}

TEST_F(DragCamera2DTest, InsideTheDeadZoneNothingMovesButTheLastPositionFollows) {
    // The finger moves 12 px and then about 16 px, and neither step pans. The last position still
    // follows, while startPosition keeps the point of the press.
    sim().press({500, 500}).move({500, 512}).move({515, 518});
    play();
    EXPECT_EQ(where(), (Vec3{}));
    EXPECT_EQ(drag->cameraPosition, (Vec3{}));
    EXPECT_EQ(drag->mouselastPosition, (Vec3{515, 518, 0}));
    EXPECT_EQ(drag->startPosition, (Vec3{500, 500, 0}));
}

TEST_F(DragCamera2DTest, StepOutsideTheDeadZoneMovesTheTargetAgainstTheFingerAndTheCameraATwelfth) {
    sim().press({300, 900}).move({330, 900});
    play();
    // The first step has already moved both target and camera, so the next one is measured as a
    // difference from here.
    Vec3 target = drag->cameraPosition;
    Vec3 before = where();
    ASSERT_LT(target.x, 0);
    sim().move({384, 900});  // 54 px on a screen 1080 wide
    play();
    // 54 px is 0.05 of the width and shifts the target by 0.03, a factor of 0.6.
    EXPECT_NEAR(drag->cameraPosition.x, target.x - 0.03f, 1e-6f);
    EXPECT_EQ(drag->cameraPosition.z, 0);
    // In one frame the camera covers a twelfth of the distance still left, so it trails the target
    // instead of jumping to it.
    EXPECT_NEAR(where().x, before.x + (drag->cameraPosition.x - before.x) / 12, 1e-6f);
    // Up the screen moves the target towards -z, by the screen's width as well.
    sim().move({384, 954});
    play();
    // Scaled by a height of 1920, the same 54 px would give about -0.017.
    EXPECT_NEAR(drag->cameraPosition.z, -0.03f, 1e-6f);
}

TEST_F(DragCamera2DTest, TwoFingersOrTheMouseAloneNeverPan) {
    auto feed = [](PointerEvent::Kind k, std::int64_t id, Vec2 at) { Input::feed({k, true, id, at}); };
    feed(PointerEvent::Kind::Down, 0, {300, 900});
    feed(PointerEvent::Kind::Down, 1, {700, 900});
    step();
    for (int i = 1; i <= 5; ++i) {
        // Steps of 40 px are longer than the 30 px step that pans under a single finger above, so
        // it is the second finger that prevents the pan here.
        feed(PointerEvent::Kind::Move, 0, {300 - 40.0f * static_cast<float>(i), 900});
        step();
    }
    EXPECT_EQ(where(), (Vec3{}));
    sim().drag({300, 900}, {800, 900}, 5, SimPointer::mouse());
    play();
    EXPECT_EQ(where(), (Vec3{}));
    EXPECT_EQ(drag->cameraPosition, (Vec3{}));
}

TEST_F(DragCamera2DTest, TargetStaysWithinThatFramesLimitsAndLeavesTheHeightAlone) {
    limits(-0.3f, 0.3f, -0.2f, 0.2f);
    sim().press({1060, 300});
    // Each move goes 30 px left and 40 px up, pushing the target towards +x and -z. At 0.03 per 54
    // px that is about 0.017 and 0.022 a move, so 30 moves are more than enough to reach 0.3 and
    // -0.2.
    for (int i = 1; i <= 30; ++i)
        sim().move({1060 - 30.0f * static_cast<float>(i), 300 + 40.0f * static_cast<float>(i)});
    step(2);
    float furthestX = 0;
    for (int i = 0; i < 30; ++i) {
        step();
        Vec3 t = drag->cameraPosition;
        EXPECT_GE(t.x, -0.3f);
        EXPECT_LE(t.x, 0.3f);
        EXPECT_GE(t.z, -0.2f);
        EXPECT_LE(t.z, 0.2f);
        EXPECT_EQ(t.y, 0);
        furthestX = std::max(furthestX, t.x);
    }
    // Reaching both limits exactly shows that the range checks in the loop were not met merely by
    // a target that hardly moved.
    EXPECT_FLOAT_EQ(furthestX, 0.3f);
    EXPECT_FLOAT_EQ(drag->cameraPosition.z, -0.2f);
}

TEST_F(DragCamera2DTest, TiltedMovementChangesTheHeightWithoutLimit) {
    // The tilt about x splits a vertical drag between height and z; without it the height stays 0,
    // as the test before this one checks.
    drag->cameraRotation = {30, 0, 0};
    sim().press({540, 300}).move({540, 400}).move({540, 500});
    play();
    EXPECT_NE(drag->cameraPosition.y, 0);
    EXPECT_NE(drag->cameraPosition.z, 0);
}

TEST_F(DragCamera2DTest, PressRemembersTheTagUnderItAndReleaseForgetsIt) {
    SceneObject& ground = engine().createObject("ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0, 0, 20});
    ground.addComponent<BoxCollider>()->size = {100, 100, 1};
    sim().press({540, 960});
    play();
    EXPECT_EQ(drag->lastHitObject, "Ground");
    sim().move({600, 1100}).release();
    play();
    EXPECT_EQ(drag->lastHitObject, "");
    EXPECT_EQ(drag->endPosition, (Vec3{600, 1100, 0}));
    // The release clears the tag but not the hit itself, so hit3d can still be read after the
    // press is over.
    ASSERT_TRUE(drag->hit3d);
    EXPECT_EQ(drag->hit3d->object.get(), &ground);
}

TEST_F(DragCamera2DTest, DragInterruptedByInputGoingOffStillEndsThePan) {
    sim().press({300, 900}).move({360, 900}).move({420, 900});
    play();
    // Set by hand because this scene has no collider to press; otherwise the check that the
    // interruption clears it would prove nothing.
    drag->lastHitObject = "Ground";
    dispatcher->setEnabled(false);
    step();
    EXPECT_EQ(drag->lastHitObject, "");
    EXPECT_EQ(drag->endPosition, (Vec3{420, 900, 0}));
    // The finger keeps moving with input off: no pan.
    Vec3 stopped = where();
    sim().move({600, 900}).move({700, 900}).release();
    play();
    // Exact equality also rules out the camera easing on towards a target left over from the pan.
    EXPECT_EQ(where(), stopped);
}

TEST_F(DragCamera2DTest, CentringAddsTheOffsetAtHeightZeroThenCallsBack) {
    int called = 0;
    drag->MoveCameraForCenter({10, 5, 20}, [&] { ++called; });
    // The callback belongs to the twelfth frame. By then (10, 5, 20) has become (40, 0, 30): 30
    // added to x, 10 to z, and the given height dropped.
    step(11);
    EXPECT_EQ(called, 0);
    step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(drag->transform().position(), (Vec3{40, 0, 30}));
    EXPECT_EQ(drag->cameraPosition, (Vec3{}));  // the pan target is left as it was
}

// One centring call and where it must end. changeZ stands before changeX, as in the calls below,
// whereas limits() takes x first.
struct CentreCase {
    const char* name;
    bool withOffset, changeZ, changeX;
    Vec3 expected;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// CentreCase; without it a failing case is printed as raw bytes.
void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << c.name;
}

class CentreTableTest : public DragCamera2DTest, public testing::WithParamInterface<CentreCase> {};

TEST_P(CentreTableTest, ClampsOnlyTheAxesAsked) {
    const CentreCase& c = GetParam();
    // With the offset the goal is (40, 0, 30), and these limits cut x to 5 and z to 8, each only
    // if its flag is set.
    limits(-5, 5, -8, 8);
    if (c.withOffset)
        drag->MoveCameraForCenter({10, 5, 20}, {}, 0.5f, c.changeZ, c.changeX);
    else
        drag->MoveCameraForCenterWithoutOffset({10, 5, 20}, {}, 0.5f, c.changeZ, c.changeX);
    step(30);
    EXPECT_EQ(drag->transform().position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Flags, CentreTableTest,
                         testing::Values(CentreCase{"Both", true, true, true, {5, 0, 8}},
                                         CentreCase{"ZOnly", true, true, false, {40, 0, 8}},
                                         CentreCase{"XOnly", true, false, true, {5, 0, 30}},
                                         CentreCase{"Neither", true, false, false, {40, 0, 30}},
                                         CentreCase{"WithoutOffset", false, true, true, {5, 0, 8}},
                                         CentreCase{"WithoutOffsetUnclamped", false, false, false, {10, 0, 20}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DragCamera2DTest, SecondCentringStopsTheFirstWhereItIsWithoutItsCallback) {
    std::vector<int> called;
    drag->MoveCameraForCenter(
        {10, 0, 20}, [&] { called.push_back(1); }, 1.0f);
    step(30);
    Vec3 halfway = drag->transform().position();
    EXPECT_GT(halfway.x, 0);
    EXPECT_LT(halfway.x, 40);
    drag->MoveCameraForCenterWithoutOffset(
        {-3, 0, 4}, [&] { called.push_back(2); }, 0.2f);
    step(60);
    // A first move still running would have added 1 to the list or pulled the camera away from the
    // second goal.
    EXPECT_THAT(called, testing::ElementsAre(2));
    EXPECT_EQ(drag->transform().position(), (Vec3{-3, 0, 4}));
}

TEST_F(DragCamera2DTest, MoveToPositionIsExactAndResetKeepsX) {
    // The goal lies far outside these limits, so landing on it exactly shows that this move is not
    // clamped and keeps its height.
    limits(-1, 1, -1, 1);
    int called = 0;
    drag->MoveCameraToPosition({7, 3, -9}, [&] { ++called; });
    step(30);
    EXPECT_EQ(drag->transform().position(), (Vec3{7, 3, -9}));
    EXPECT_EQ(called, 1);

    // Only the set for the widest view changes. Interpolated at 30 the limit would be -6.5, so
    // ending at -12 shows that the reset goes to the authored value for the widest view.
    drag->min_yLimit_AtMaxFOV = -12;
    drag->DoReset();
    step(150);
    Vec3 partWay = drag->transform().position();
    EXPECT_GT(partWay.z, -12);
    step(150);
    EXPECT_EQ(drag->transform().position(), (Vec3{7, 0, -12}));
}

}  // namespace

// The gameplay scene's shared detector and drag camera.
namespace {

// Counts drag reports. OnDragStart is raised for each drag step, so the count grows with the
// length of the drag.
class Recorder : public Component {
  public:
    int drags = 0;
    void dragged() { ++drags; }
};

class WorldPress : public Component, public ColliderPointerReceiver {
  public:
    int downs = 0;
    void onColliderPointerDown(const ColliderPointerData&) override { ++downs; }
};

class GamePlayDragCameraTest : public testsupport::GamePlayTest {};

TEST_F(GamePlayDragCameraTest, ScreenWideDetectorLeavesTheWorldItsPressesAndTheCameraHoldsTheFraming) {
    withoutLevels();
    step();
    TouchScript* touch = TouchScript::Instance();
    ASSERT_EQ(touch->object().name(), "TouchScript");
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(DragCamera2D::Instance(), main->object().getComponent<DragCamera2D>());
    auto* recorder = engine().createObject("recorder").addComponent<Recorder>();
    touch->OnDragStart.add<&Recorder::dragged>(recorder);

    SceneObject& thing = engine().createObject("thing");
    thing.addComponent<BoxCollider>()->size = {4, 4, 1};
    auto* world = thing.addComponent<WorldPress>();
    Vec3 framing = main->transform().position();

    InputSimulator& sim = Input::simulate();
    sim.tap({540, 960}).drag({800, 600}, {200, 1400}, 20);
    step(sim.framesQueued());
    // The tap hits the box in the middle of the screen; the drag starts beside it and adds no
    // second press.
    EXPECT_EQ(world->downs, 1);
    EXPECT_GT(recorder->drags, 10);
    // The drag camera heard the drag and held the framing.
    EXPECT_EQ(DragCamera2D::Instance()->startPosition, (Vec3{800, 600, 0}));
    EXPECT_EQ(main->transform().position(), framing);
}

}  // namespace
