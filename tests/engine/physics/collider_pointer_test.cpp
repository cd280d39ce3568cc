/*
 * Feeds pointer input into a running engine and checks which colliders hear down, held and up, in
 * which frame and with what data. A test places its boxes with target(), runs one step(), queues
 * input and then steps until that input is used up. The PointerLog components write to one log
 * owned by the fixture, so a single comparison covers the order of events across objects and
 * proves that the other boxes heard nothing. Log entries end in the frame number, and with one
 * step() before the input the first press lands in frame 2; adding or removing a step shifts every
 * expected entry.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider_events.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class PointerLog : public Component, public ColliderPointerReceiver {
  public:
    // Must be set before the first event, since note() uses it unchecked; target() does so.
    std::vector<std::string>* log = nullptr;
    // Copies of this object's own events in order of arrival, so data[0] is its first event even
    // when the shared log has entries of other objects before it.
    std::vector<ColliderPointerData> data;
    void note(const char* what, const ColliderPointerData& d) {
        // Gives entries such as "near:down@2": object name, event, frame.
        log->push_back(object().name() + ":" + what + "@" + std::to_string(engine().time().frameCount));
        data.push_back(d);
    }
    void onColliderPointerDown(const ColliderPointerData& d) override { note("down", d); }
    void onColliderPointerHeld(const ColliderPointerData& d) override { note("held", d); }
    void onColliderPointerUp(const ColliderPointerData& d) override { note("up", d); }
};

// Claims every press for the UI, as the UI input dispatcher does for a press
// on a UI element (its update runs between input and physics).
class ClaimAll : public Component {
  public:
    void update() override {
        auto& input = Input::system();
        // Only a touch that began this frame is claimed, so each press is claimed once, before
        // physics looks at it.
        for (const Touch& t : input.touches())
            if (t.phase == TouchPhase::Began) input.claimPress(true, t.fingerId);
        if (input.hardwareMouse().pressed[0]) input.claimPress(false, 0);
    }
};

class ColliderPointerTest : public testsupport::EngineTest {
  protected:
    std::vector<std::string> log;

    void SetUp() override {
        SceneObject& cam = engine().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();  // at the origin, looking along +z
        // The camera sits at the origin and looks along +z, so a press at the middle of the screen
        // meets boxes placed at x = 0, y = 0.
        center = {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
    }
    PointerLog& target(const char* name, Vec3 at) {
        SceneObject& o = engine().createObject(name);
        o.transform().setLocalPosition(at);
        o.addComponent<BoxCollider>();
        auto* l = o.addComponent<PointerLog>();
        l->log = &log;
        return *l;
    }
    // The frame count is taken once, before stepping, so all input must be queued before this
    // call.
    void play() { step(Input::simulate().framesQueued()); }
    Vec2 center;
};

// "near" hides "far" on the same line of sight, so only "near" is pressed. A drag of two moves
// takes four frames: down in 2, held in 3 and 4, up in 5. The pointer ends 400 pixels away and
// still reports to the collider it pressed.
TEST_F(ColliderPointerTest, PressHeldAndReleaseGoToThePressedColliderWhereverThePointerGoes) {
    target("near", {0, 0, 5});
    target("far", {0, 0, 10});
    target("aside", {1000, 0, 10});
    step();
    Input::simulate().drag(center, center + Vec2{400, 0}, 2);
    play();
    EXPECT_THAT(log, ElementsAre("near:down@2", "near:held@3", "near:held@4", "near:up@5"));
}

TEST_F(ColliderPointerTest, EventsCarryTheirPointersData) {
    PointerLog& box = target("box", {0, 0, 5});
    step();
    // Two moves over (300, 40) make steps of (150, 20), which is the delta the held event must
    // carry.
    Input::simulate().drag(center, center + Vec2{300, 40}, 2, SimPointer::finger(7));
    play();
    ASSERT_EQ(box.data.size(), 4u);
    const ColliderPointerData& down = box.data[0];
    EXPECT_EQ(down.pointerId, 7);
    EXPECT_TRUE(down.isTouch);
    EXPECT_EQ(down.position, center);
    EXPECT_EQ(down.pressPosition, center);
    EXPECT_EQ(down.delta, (Vec2{}));
    EXPECT_EQ(down.collider.get(), box.object().getComponent<BoxCollider>());
    // The box is centred at z = 5 with sides of 1, so the ray enters at 5 - 0.5 = 4.5.
    EXPECT_NEAR(down.pressPoint.z, 4.5f, 1e-4f);  // the box's near face
    const ColliderPointerData& held = box.data[1];
    EXPECT_EQ(held.position, (center + Vec2{150, 20}));
    EXPECT_EQ(held.delta, (Vec2{150, 20}));
    EXPECT_EQ(held.pressPosition, center);
    // The events are down, two helds and up, so index 3 is the release.
    const ColliderPointerData& up = box.data[3];
    EXPECT_EQ(up.position, (center + Vec2{300, 40}));
    EXPECT_EQ(up.delta, (Vec2{}));  // lifted where the last move left it
    EXPECT_FALSE(up.canceled);
    EXPECT_EQ(up.collider.get(), down.collider.get());
}

// A finger that stays still is held in each frame: left goes down in frame 2, is held in 3 while
// right goes down, and is up in 4 while right is held. The finger at (1, 1) hits no box and leaves
// no entry.
TEST_F(ColliderPointerTest, EveryFingerHasItsOwnPress) {
    // Two boxes side by side, one finger on each; a third finger on nothing.
    Camera& cam = *Camera::main();
    target("left", {-2, 0, 10});
    target("right", {2, 0, 10});
    step();
    // The camera works out the screen points, so the presses hit the boxes whatever the screen
    // size.
    Vec2 left = cam.worldToScreenPoint({-2, 0, 10}).xy();
    Vec2 right = cam.worldToScreenPoint({2, 0, 10}).xy();
    auto down = [](std::int64_t id, Vec2 at) { Input::feed({PointerEvent::Kind::Down, true, id, at}); };
    auto up = [](std::int64_t id, Vec2 at) { Input::feed({PointerEvent::Kind::Up, true, id, at}); };
    down(0, left);
    step();
    down(1, right);
    down(2, {1, 1});
    step();
    up(0, left);
    step();
    up(1, right);
    up(2, {1, 1});
    step();
    EXPECT_THAT(log,
                ElementsAre("left:down@2", "left:held@3", "right:down@3", "left:up@4", "right:held@4", "right:up@5"));
}

TEST_F(ColliderPointerTest, TwoFingersOnOneColliderAreTwoPresses) {
    PointerLog& box = target("box", {0, 0, 5});
    step();
    Input::feed({PointerEvent::Kind::Down, true, 0, center});
    Input::feed({PointerEvent::Kind::Down, true, 1, center + Vec2{5, 0}});
    step();
    Input::feed({PointerEvent::Kind::Up, true, 1, center + Vec2{5, 0}});
    step();
    Input::feed({PointerEvent::Kind::Up, true, 0, center});
    step();
    EXPECT_THAT(log, ElementsAre("box:down@2", "box:down@2", "box:held@3", "box:up@3", "box:up@4"));
    // Finger 1 is lifted while finger 0 is still down, so the first up, after two downs and one
    // held, is finger 1's. The collider does not wait for its last finger.
    EXPECT_EQ(box.data[3].pointerId, 1);
    EXPECT_EQ(box.data[4].pointerId, 0);
}

// There is no separate cancel event: the press ends with an ordinary up, and only the canceled
// flag tells it from a release.
TEST_F(ColliderPointerTest, CanceledFingerEndsItsPressMarkedCanceled) {
    PointerLog& box = target("box", {0, 0, 5});
    step();
    Input::simulate().press(center).cancel();
    play();
    EXPECT_THAT(log, ElementsAre("box:down@2", "box:up@3"));
    EXPECT_TRUE(box.data.back().canceled);
}

TEST_F(ColliderPointerTest, MouseAndFingerBothWork) {
    target("box", {0, 0, 5});
    step();
    // The taps are queued one after the other and take two frames each, so the finger goes down in
    // frame 4, after the mouse's up in 3.
    Input::simulate().tap(center, SimPointer::mouse()).tap(center, SimPointer::finger(3));
    play();
    EXPECT_THAT(log, ElementsAre("box:down@2", "box:up@3", "box:down@4", "box:up@5"));
}

TEST_F(ColliderPointerTest, PressThatMissesStartsNothing) {
    target("box", {0, 0, 5});
    step();
    // Into the box after a press beside it: no events at all.
    Input::simulate().drag({1, 1}, center, 2);
    play();
    EXPECT_TRUE(log.empty());
}

TEST_F(ColliderPointerTest, PressClaimedByTheUiDoesNotReachColliders) {
    target("box", {0, 0, 5});
    engine().createObject("ui").addComponent<ClaimAll>();
    step();
    Input::simulate().tap(center).tap(center, SimPointer::mouse());
    play();
    EXPECT_TRUE(log.empty());
}

TEST_F(ColliderPointerTest, DestroyedTargetEndsThePressQuietly) {
    SceneObject& box = target("box", {0, 0, 5}).object();
    step();
    Input::simulate().press(center).wait(3).release();
    step(2);
    // Two steps have played the press and one held frame, and the release is still queued. The
    // receiver goes with the object, so no up is logged; the log itself belongs to the fixture and
    // can still be read.
    engine().destroy(box);
    play();
    EXPECT_THAT(log, ElementsAre("box:down@2", "box:held@3"));
}

TEST_F(ColliderPointerTest, NoMainCameraNoEvents) {
    target("box", {0, 0, 5});
    // The camera itself stays in place; without the tag it is no longer the main camera, and
    // presses have no ray to follow.
    engine().find("Main Camera")->setTag("Untagged");
    step();
    Input::simulate().tap(center);
    play();
    EXPECT_TRUE(log.empty());
}

}  // namespace
