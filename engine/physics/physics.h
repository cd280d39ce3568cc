#pragma once
// The physics facade: raycasts against the colliders of the current engine.

#include <limits>
#include <optional>

#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace engine {

class Collider;
class PhysicsSystem;
class SceneObject;

struct RaycastHit {
    Handle<Collider> collider;
    Handle<SceneObject> object;  // the collider's object
    Vec3 point;                  // world space
    Vec3 normal;                 // of the surface at `point`
    float distance = 0;          // from the ray's origin, world units
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest collider the ray enters within maxDistance. Colliders the
    // ray starts inside are not hit; triggers are hit unless hitTriggers is
    // false.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity, bool hitTriggers = true);
    static PhysicsSystem& system();
};

}  // namespace engine
