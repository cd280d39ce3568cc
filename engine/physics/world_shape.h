#pragma once
// A collider's shape in world space, as its transform places it now: what
// raycasts and trigger overlaps test.

#include "engine/math/math.h"

namespace engine {

struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vec3 halfExtents;                                  // box: along each axis
    float radius = 0;                                  // sphere
};

}  // namespace engine
