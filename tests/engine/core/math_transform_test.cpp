/*
 * Checks angle, quaternion, matrix and transform arithmetic against values worked out by hand. The
 * first tests use plain values; the TransformTest cases build a parent and a child object in an
 * engine and read world placement back after each change. Several of them change a transform after
 * it has been read, so a stale cached value would fail.
 */
#include <gmock/gmock.h>

#include "tests/support/engine_test.h"

using namespace engine;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class EulerTest : public testing::TestWithParam<Vec3> {};
}  // namespace

namespace engine {
// This must be in namespace engine, where Vec3 lives, for googletest to find it; that is why the
// unnamed namespace is closed and reopened around it.
void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace engine

namespace {

TEST_P(EulerTest, AnglesSurviveTheRoundTripThroughAQuaternion) {
    Vec3 e = GetParam();
    Vec3 back = Quat::euler(e).eulerAngles();
    // The angles come back within one turn, so the input is wrapped before comparing: {-30, 200,
    // 10} is expected as {330, 200, 10}.
    expectNear(back, {wrapDegrees360(e.x), wrapDegrees360(e.y), wrapDegrees360(e.z)});
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         testing::Values(Vec3{0, 0, 0}, Vec3{0, 0, 45}, Vec3{0, 0, -60}, Vec3{0, 0, 345},
                                         Vec3{30, 0, 0}, Vec3{0, 120, 0}, Vec3{20, 40, 60}, Vec3{-30, 200, 10}));

TEST(QuatTest, RotatesVectorsTheRightWay) {
    expectNear(Quat::euler({0, 0, 90}) * Vec3{1, 0, 0}, {0, 1, 0});
    expectNear(Quat::euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    expectNear(Quat::euler({90, 0, 0}) * Vec3{0, 1, 0}, {0, 0, 1});
}

TEST(MatTest, InverseUndoesTrs) {
    // The three scales differ and a turn is included, so an inverse that ignores scale or merely
    // transposes would fail.
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler({10, 20, 30}), {2, 3, 4});
    expectNear(m.inverse().transformPoint(m.transformPoint({5, -6, 7})), {5, -6, 7});
}

class TransformTest : public testsupport::EngineTest {
  protected:
    // parent is declared before child because members are initialized in that order and child's
    // initializer uses it.
    SceneObject& parent = engine().createObject("P");
    SceneObject& child = engine().createObject("C", &parent);
};

TEST_F(TransformTest, WorldPlacementFollowsTheParentAtOnce) {
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
    // The local point is scaled, turned, then moved: (1,0,0) becomes (2,0,0), then (0,2,0), then
    // (10,2,0).
    expectNear(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3);
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    parent.transform().setLocalPosition({0, 0, 0});  // the cached world value must follow
    expectNear(child.transform().position(), {0, 2, 0});
    child.transform().setPosition({4, 4, 0});
    // Setting a world position runs the parent's placement backwards: (4,4,0) turned by -90
    // degrees is (4,-4,0), and halved it is (2,-2,0).
    expectNear(child.transform().localPosition(), {2, -2, 0});
}

TEST_F(TransformTest, AMovedRootKeepsItsTurnAndScale) {
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    expectNear(parent.transform().transformPoint({1, 0, 0}), {0, 2, 0});
    parent.transform().setLocalPosition({5, 0, 0});  // only moved: the cached turn and scale stay
    expectNear(parent.transform().transformPoint({1, 0, 0}), {5, 2, 0});
    // Turn and position both change before the next read, so the later move must not hide that the
    // cached turn is out of date.
    parent.transform().setLocalEulerAngles({0, 0, 0});
    parent.transform().setLocalPosition({6, 0, 0});
    expectNear(parent.transform().transformPoint({1, 0, 0}), {8, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementOnRequest) {
    parent.transform().setLocalPosition({5, 5, 0});
    child.transform().setLocalPosition({1, 0, 0});
    SceneObject& other = engine().createObject("O");
    other.transform().setLocalPosition({-1, 0, 0});
    // With true the world position (6,5,0) stays, so under a parent at (-1,0,0) the local one
    // becomes (7,5,0).
    child.setParent(&other, true);
    expectNear(child.transform().position(), {6, 5, 0});
    // With false the local position (7,5,0) stays, and the parent at (5,5,0) puts the child at
    // (12,10,0).
    child.setParent(&parent, false);
    expectNear(child.transform().localPosition(), {7, 5, 0});
    expectNear(child.transform().position(), {12, 10, 0});
    // child is below parent at this point, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent.setParent(&child), testsupport::AssertionFailed);
}

}  // namespace
