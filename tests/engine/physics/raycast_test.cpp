/*
 * Checks which collider Physics::raycast finds and what the hit says about it. Most tests place
 * boxes with boxAt() and cast the same ray from the origin along +z. The casts follow directly on
 * creating, moving or switching off colliders, so they must work on the current state without a
 * step() in between. A hit can be kept, but its collider and object read as empty once they are
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class RaycastTest : public testsupport::EngineTest {
  protected:
    // With the default size the face towards the ray is 0.5 before the position: a box at z 5 is
    // hit at distance 4.5.
    BoxCollider& boxAt(const char* name, Vec3 position, Vec3 size = {1, 1, 1}) {
        SceneObject& o = engine().createObject(name);
        o.transform().setLocalPosition(position);
        auto* b = o.addComponent<BoxCollider>();
        b->size = size;
        return *b;
    }
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RaycastTest, NearestColliderWinsWhateverTheOrder) {
    // The far box is made first and the ball stands between the two, so taking the first collider
    // found would give the wrong answer.
    boxAt("far", {0, 0, 20});
    boxAt("near", {0, 0, 5});
    SceneObject& s = engine().createObject("ball");
    s.transform().setLocalPosition({0, 0, 12});
    s.addComponent<SphereCollider>();
    auto hit = Physics::raycast(forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_EQ(hit->collider.get(), hit->object->getComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_EQ(hit->point, (Vec3{0, 0, 4.5f}));
    EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
}

TEST_F(RaycastTest, MaxDistanceAndMisses) {
    boxAt("box", {0, 0, 10});
    // The box begins at z 9.5, which a reach of 9 misses and a reach of 10 gets to.
    EXPECT_FALSE(Physics::raycast(forward, 9));
    EXPECT_TRUE(Physics::raycast(forward, 10));
    EXPECT_FALSE(Physics::raycast({{0, 0, 0}, {0, 1, 0}}, 100));
    EXPECT_FALSE(Physics::raycast({{0, 0, 0}, {0, 0, 0}}, 100));  // no direction
}

TEST_F(RaycastTest, ScaleRotationAndCentreComeFromTheTransform) {
    SceneObject& parent = engine().createObject("parent");
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = engine().createObject("child", &parent);
    child.transform().setLocalPosition({0, 0, 5});  // world z 10
    auto* b = child.addComponent<BoxCollider>();
    // The parent's scale of 2 applies to position, center and size alike: 5 * 2 - 1 * 2 = 8, less
    // the half size of 1, puts the face at 7.
    b->center = {0, 0, -1};  // world z 8
    auto hit = Physics::raycast(forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 7);  // half size 0.5 scaled by 2

    // Offset sideways so that only a turned box reaches the ray.
    SceneObject& turned = engine().createObject("turned");
    // Unturned, the box would begin at x 0.65 - 0.5 = 0.15 and the ray at x 0 would pass it.
    // Turned by 45 degrees its corner reaches out about 0.707, to x -0.057. On a miss the ray
    // would go on to the child behind and the name would differ.
    turned.transform().setLocalPosition({0.65f, 0, 3});
    turned.transform().setLocalEulerAngles({0, 45, 0});
    turned.addComponent<BoxCollider>();
    hit = Physics::raycast(forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "turned");
}

TEST_F(RaycastTest, TriggersCanBeLeftOut) {
    boxAt("zone", {0, 0, 5}).isTrigger = true;
    boxAt("wall", {0, 0, 10});
    // Triggers are hit by default. With false as the third argument the ray goes through the zone
    // to the wall behind it.
    EXPECT_EQ(Physics::raycast(forward, 100)->object->name(), "zone");
    EXPECT_EQ(Physics::raycast(forward, 100, false)->object->name(), "wall");
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreNotHit) {
    BoxCollider& a = boxAt("a", {0, 0, 5});
    BoxCollider& b = boxAt("b", {0, 0, 10});
    // Switching off the component and deactivating its object both hide a collider, and enabling
    // it again brings it back at once.
    a.setEnabled(false);
    EXPECT_EQ(Physics::raycast(forward, 100)->object->name(), "b");
    b.object().setActive(false);
    EXPECT_FALSE(Physics::raycast(forward, 100));
    a.setEnabled(true);
    EXPECT_EQ(Physics::raycast(forward, 100)->object->name(), "a");
}

TEST_F(RaycastTest, HitOutlivingItsColliderReadsEmpty) {
    BoxCollider& a = boxAt("a", {0, 0, 5});
    auto hit = Physics::raycast(forward, 100);
    ASSERT_TRUE(hit);
    // The hit was taken before the object went away. Code that stores a hit must test its handles
    // again before using them in a later frame.
    engine().destroy(a.object());
    step();
    EXPECT_FALSE(hit->collider);
    EXPECT_FALSE(hit->object);
    EXPECT_FALSE(Physics::raycast(forward, 100));
}

}  // namespace
