/*
 * Registers colliders with the physics system while they are enabled and turns their authored
 * fields into world shapes. worldShape() reads the transform anew at each call, so raycasts and
 * trigger tests see the object where it is at that moment.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {
Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Shared by both collider types, so the base fields keep the same names in each.
template <class T>
void reflectColliderFields(ComponentTypeBuilder<T>& type) {
    type.field("center", &Collider::center);
    type.field("isTrigger", &Collider::isTrigger);
}
}  // namespace

const std::string& Collider::tag() const {
    return object().tag();
}
bool Collider::compareTag(std::string_view t) const {
    return object().compareTag(t);
}

void Collider::onEnable() {
    // add() ignores a collider already listed, and gives each new entry a fresh serial.
    engine().system<PhysicsSystem>().add(*this);
}

void Collider::onDisable() {
    // During shutdown the system may already be gone; never create it here.
    if (auto* s = engine().findSystem<PhysicsSystem>()) s->remove(*this);
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = t.transformPoint(center);
    Quat r = t.rotation();
    s.axes[0] = r * Vec3{1, 0, 0};
    s.axes[1] = r * Vec3{0, 1, 0};
    s.axes[2] = r * Vec3{0, 0, 1};
    // Scale goes into the extents, as the axes carry rotation only. absolute() keeps mirrored
    // objects valid: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    s.halfExtents = absolute(size.scaled(t.lossyScale())) * 0.5f;
    return s;
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = t.transformPoint(center);
    Vec3 scale = absolute(t.lossyScale());
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, -4, 2) becomes
    // 2.
    s.radius = std::fabs(radius) * std::fmax(scale.x, std::fmax(scale.y, scale.z));
    return s;
}

ENGINE_REFLECT_COMPONENT(BoxCollider) {
    reflectColliderFields(type);
    type.field("size", &BoxCollider::size, ranges::kSize);
}

ENGINE_REFLECT_COMPONENT(SphereCollider) {
    reflectColliderFields(type);
    type.field("radius", &SphereCollider::radius);
}

}  // namespace engine
