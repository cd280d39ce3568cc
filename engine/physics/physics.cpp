/*
 * Forwards static raycasts to the physics system of the current engine, which is looked up on each
 * call.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_system.h"

namespace engine {

PhysicsSystem& Physics::system() {
    return Engine::current().system<PhysicsSystem>();
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, bool hitTriggers) {
    return system().raycast(ray, maxDistance, hitTriggers);
}

}  // namespace engine
