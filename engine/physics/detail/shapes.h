#pragma once
// Internal: collider shapes in world space, and the tests between them.

#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace engine::detail {

struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vec3 halfExtents;                                  // box: along each axis
    float radius = 0;                                  // sphere
};

struct ShapeHit {
    float distance = 0;
    Vec3 normal;
};

// Where the ray first enters the shape within maxDistance. A ray that starts
// inside the shape does not hit it.
bool raycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, ShapeHit& hit);
// Whether two shapes overlap (touching counts).
bool overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine::detail
