/*
 * Checks an object that is picked up by a press, follows the pointer at its own depth and returns
 * to its starting position when let go. The tests aim by projecting world points onto the screen,
 * queue pointer input there and compare the object's position after the frames have run. Haptics
 * are recorded as well, since each pick-up gives one tap while they are switched on.
 */
#include "game/input/DragObject.h"

#include <gmock/gmock.h>

#include "tests/game/input/world_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class DragObjectTest : public inputtest::WorldTest {
  protected:
    DragObjectTest() : dragged(box<DragObject>("scissor", {1, 2, 10})) {}
    Vec3 where() const { return dragged.transform().position(); }
    DragObject& dragged;
};

TEST_F(DragObjectTest, FollowsTheFingerAtItsDepthThenGoesBackOnRelease) {
    step();
    Vec2 from = onScreen({1.2f, 2, 10});  // off the object's centre: the offset is kept
    sim().press(from);
    for (int i = 1; i <= 4; ++i) sim().move(from + Vec2{25.0f * static_cast<float>(i), 0});
    play();
    // 100 px to the right at the object's depth, nothing up or in depth.
    Vec3 expected = camera->screenToWorldPoint({from + Vec2{100, 0}, 10}) - Vec3{0.2f, 0, 0};
    EXPECT_NEAR(where().x, expected.x, 1e-4f);
    EXPECT_NEAR(where().y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(where().z, 10);
    EXPECT_TRUE(dragged.drag);
    EXPECT_EQ(dragged.initPos, (Vec3{1, 2, 10}));

    sim().release();
    play();
    EXPECT_EQ(where(), (Vec3{1, 2, 10}));
    EXPECT_FALSE(dragged.drag);
    // One entry after the whole drag: picking up taps, letting go does not.
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::LightImpact));
}

TEST_F(DragObjectTest, EachPickUpTapsOnceAndTheHapticSwitchApplies) {
    step();
    sim().tap(onScreen({1, 2, 10})).tap(onScreen({1, 2, 10}));
    play();
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::LightImpact, HapticKind::LightImpact));
    // The value 1 switches haptics off, so the third tap leaves the count at 2.
    settings->hapticStatus = 1;
    sim().tap(onScreen({1, 2, 10}));
    play();
    EXPECT_EQ(haptics().size(), 2u);
}

TEST_F(DragObjectTest, HiddenMidDragGoesBackAtOnceAndStaysThere) {
    step();
    Vec2 from = onScreen({1, 2, 10});
    sim().press(from).move(from + Vec2{200, 0}).move(from + Vec2{300, 0});
    play();
    EXPECT_GT(where().x, 1.5f);
    dragged.object().setActive(false);
    // No frame runs in between, so the return happens inside setActive(false) itself.
    EXPECT_EQ(where(), (Vec3{1, 2, 10}));
    dragged.object().setActive(true);
    // Becoming active again does not resume the drag, although the finger is still down.
    sim().move(from + Vec2{400, 0}).release();
    play();
    EXPECT_EQ(where(), (Vec3{1, 2, 10}));
}

TEST_F(DragObjectTest, DisabledBeforeAnyPressGoesToTheAuthoredPosition) {
    // Differs from where the box stands, so the move to initPos can be seen.
    dragged.initPos = {0, 0, 10};
    dragged.setEnabled(false);
    EXPECT_EQ(where(), (Vec3{0, 0, 10}));
}

TEST_F(DragObjectTest, OnlyThePointerThatPickedItUpDragsIt) {
    step();
    Vec2 at = onScreen({1, 2, 10});
    auto feed = [](PointerEvent::Kind k, std::int64_t id, Vec2 p) { Input::feed({k, true, id, p}); };
    feed(PointerEvent::Kind::Down, 0, at);
    step();
    feed(PointerEvent::Kind::Down, 1, at + Vec2{10, 10});
    step();
    // The second finger moves far and is lifted: the object stays with the first.
    feed(PointerEvent::Kind::Move, 1, at + Vec2{400, 400});
    step();
    EXPECT_NEAR(where().x, 1, 1e-4f);
    feed(PointerEvent::Kind::Up, 1, at + Vec2{400, 400});
    feed(PointerEvent::Kind::Move, 0, at + Vec2{0, 100});
    step();
    EXPECT_TRUE(dragged.drag);
    EXPECT_GT(where().y, 2.1f);
    // The second finger's press landed on the object too, yet caused no second tap.
    EXPECT_EQ(haptics().size(), 1u);
}

TEST_F(DragObjectTest, WithoutAnAuthoredCameraTheMainCameraIsUsed) {
    ASSERT_FALSE(dragged.cam);
    step();
    sim().press(onScreen({1, 2, 10}));
    play();
    EXPECT_EQ(dragged.cam.get(), camera);
    EXPECT_TRUE(dragged.drag);
}

}  // namespace
