/*
 * Checks ray casts and overlap tests on boxes and spheres given directly in world space, with no
 * engine running. Two tables of cases each drive one parameterised test, and box() and sphere()
 * build the shapes in them. The ray cases fix that a hit is the point where the ray enters a
 * shape, so a ray that starts inside one hits nothing. The overlap cases fix that spheres which
 * just touch do overlap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/detail/shapes.h"

using namespace engine;
using engine::WorldShape;

namespace {

// The axes are the turned unit vectors, and each half extent is measured along the axis with the
// same index.
WorldShape box(Vec3 center, Vec3 half, float yawDegrees = 0) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.halfExtents = half;
    Quat r = Quat::euler({0, yawDegrees, 0});
    s.axes[0] = r * Vec3{1, 0, 0};
    s.axes[1] = r * Vec3{0, 1, 0};
    s.axes[2] = r * Vec3{0, 0, 1};
    return s;
}

WorldShape sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// For a miss, distance and normal are not compared, so those rows hold 0 and {}.
struct RayCase {
    const char* name;
    WorldShape shape;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    Vec3 normal;
};

class ShapeRaycast : public testing::TestWithParam<RayCase> {};

TEST_P(ShapeRaycast, EntersWhereExpected) {
    const RayCase& c = GetParam();
    detail::ShapeHit hit;
    // An assertion, so that a wrong answer ends the test before the fields of a hit that was never
    // filled in are compared.
    ASSERT_EQ(detail::raycastShape(c.shape, c.ray, c.maxDistance, hit), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
}

constexpr float kFar = 1000;
const Ray kForward{{0, 0, 0}, {0, 0, 1}};

// The maximum distance is inclusive: the box front at 9 is hit with a limit of 9 and missed with
// 8.5. For the turned box, 0.7071 * 0.3 - 0.7071 * (z - 10) = 1 gives z = 10.3 - 1.4142, about
// 8.886. The sphere 2.5 above the ray has radius 2, so the ray passes it with 0.5 to spare.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRaycast,
    testing::Values(
        RayCase{"BoxFront", box({0, 0, 10}, {1, 1, 1}), kForward, kFar, true, 9, {0, 0, -1}},
        RayCase{"BoxBehind", box({0, 0, -10}, {1, 1, 1}), kForward, kFar, false, 0, {}},
        RayCase{"BoxBeside", box({3, 0, 10}, {1, 1, 1}), kForward, kFar, false, 0, {}},
        RayCase{"BoxBeyondMax", box({0, 0, 10}, {1, 1, 1}), kForward, 8.5f, false, 0, {}},
        RayCase{"BoxJustWithinMax", box({0, 0, 10}, {1, 1, 1}), kForward, 9.0f, true, 9, {0, 0, -1}},
        RayCase{"StartInsideBox", box({0, 0, 0}, {1, 1, 1}), kForward, kFar, false, 0, {}},
        // Turned 45 degrees about y: the ray, 0.3 to the right, meets the face
        // turned towards +x where (p - c) along that face's normal is 1.
        RayCase{"TurnedBox",
                box({0, 0, 10}, {1, 1, 1}, 45),
                Ray{{0.3f, 0, 0}, {0, 0, 1}},
                kFar,
                true,
                10.3f - std::sqrt(2.0f),
                {0.70710678f, 0, -0.70710678f}},
        RayCase{"SideOfBox", box({0, 0, 0}, {1, 1, 1}), Ray{{-5, 0.5f, 0}, {1, 0, 0}}, kFar, true, 4, {-1, 0, 0}},
        RayCase{"SphereFront", sphere({0, 0, 10}, 2), kForward, kFar, true, 8, {0, 0, -1}},
        RayCase{"SphereGrazed", sphere({0, 2.5f, 10}, 2), kForward, kFar, false, 0, {}},
        RayCase{"StartInsideSphere", sphere({0, 0, 1}, 2), kForward, kFar, false, 0, {}},
        RayCase{"SphereBehind", sphere({0, 0, -10}, 2), kForward, kFar, false, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, IsSymmetricAndAsExpected) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(detail::overlaps(c.a, c.b), c.overlap);
    // Asked both ways round, so that a mixed pair is tested with the box first and with the sphere
    // first.
    EXPECT_EQ(detail::overlaps(c.b, c.a), c.overlap);
}

// The turned corner reaches x = 2.3 - 1.414 = 0.886, inside the face at 1, but from 2.5 only
// 1.086. The two turned boxes are 2.12 apart along their shared axis, more than 1 + 1, though
// their extents along x and z overlap. The sphere at (1.8, 1.8) is 0.8 past the corner in both
// directions, 1.13 away and beyond its radius of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    testing::Values(
        OverlapCase{"BoxesApart", box({0, 0, 0}, {1, 1, 1}), box({2.5f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"BoxesIntersect", box({0, 0, 0}, {1, 1, 1}), box({1.5f, 0.5f, 0}, {1, 1, 1}), true},
        // Corner of a turned box reaches 1.414 from its centre.
        OverlapCase{"TurnedBoxCornerIn", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, 45), true},
        OverlapCase{"TurnedBoxCornerOut", box({0, 0, 0}, {1, 1, 1}), box({2.5f, 0, 0}, {1, 1, 1}, 45), false},
        // Both turned: apart along their shared turned axis.
        OverlapCase{"TurnedBoxesApart", box({0, 0, 0}, {1, 1, 1}, 45), box({1.5f, 0, 1.5f}, {1, 1, 1}, 45), false},
        OverlapCase{"SpheresTouch", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        OverlapCase{"SpheresApart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
        OverlapCase{"SphereOnBoxFace", box({0, 0, 0}, {1, 1, 1}), sphere({1.9f, 0, 0}, 1), true},
        // Near the corner: within 1 of each face plane but not of the corner.
        OverlapCase{"SphereNearBoxCorner", box({0, 0, 0}, {1, 1, 1}), sphere({1.8f, 1.8f, 0}, 1), false},
        OverlapCase{"SphereInsideBox", box({0, 0, 0}, {5, 5, 5}), sphere({1, 1, 1}, 0.5f), true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
