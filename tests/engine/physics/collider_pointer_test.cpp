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
    std::vector<std::string>* log = nullptr;
    void note(const char* what) {
        log->push_back(object().name() + ":" + what + "@" +
                       std::to_string(engine().time().frameCount));
    }
    void onColliderPointerDown() override { note("down"); }
    void onColliderPointerHeld() override { note("held"); }
    void onColliderPointerUp() override { note("up"); }
};

// Claims every press for the UI, as the UI input dispatcher does for a press
// on a UI element (its update runs between input and physics).
class ClaimAll : public Component {
  public:
    void update() override {
        auto& input = Input::system();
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
        center = {static_cast<float>(Screen::width()) / 2,
                  static_cast<float>(Screen::height()) / 2};
    }
    SceneObject& target(const char* name, Vec3 at) {
        SceneObject& o = engine().createObject(name);
        o.transform().setLocalPosition(at);
        o.addComponent<BoxCollider>();
        o.addComponent<PointerLog>()->log = &log;
        return o;
    }
    void play() { step(Input::simulate().framesQueued()); }
    Vec2 center;
};

TEST_F(ColliderPointerTest, PressHeldAndReleaseGoToThePressedColliderWhereverThePointerGoes) {
    target("near", {0, 0, 5});
    target("far", {0, 0, 10});
    target("aside", {1000, 0, 10});
    step();
    Input::simulate().drag(center, center + Vec2{400, 0}, 2);
    play();
    EXPECT_THAT(log, ElementsAre("near:down@2", "near:held@3", "near:held@4", "near:up@5"));
}

TEST_F(ColliderPointerTest, MouseAndFingerBothWork) {
    target("box", {0, 0, 5});
    step();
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
    SceneObject& box = target("box", {0, 0, 5});
    step();
    Input::simulate().press(center).wait(3).release();
    step(2);
    engine().destroy(box);
    play();
    EXPECT_THAT(log, ElementsAre("box:down@2", "box:held@3"));
}

TEST_F(ColliderPointerTest, NoMainCameraNoEvents) {
    target("box", {0, 0, 5});
    engine().find("Main Camera")->setTag("Untagged");
    step();
    Input::simulate().tap(center);
    play();
    EXPECT_TRUE(log.empty());
}

}  // namespace
