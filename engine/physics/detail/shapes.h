#pragma once
// Internal: the tests between collider shapes in world space.

#include "engine/math/math.h"
#include "engine/physics/world_shape.h"
#include "engine/render/camera.h"

namespace engine::detail {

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
