#pragma once
// A collider: a shape on a scene object, placed by the object's transform
// (position, rotation and scale). Colliders take part in raycasts, trigger
// overlaps and pointer events while enabled on an active object. A trigger
// detects overlaps and reports them to its object's TriggerReceivers.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider : public Component {
  public:
    // Authored.
    Vec3 center;  // in the object's local space
    bool isTrigger = false;

    // The object's tag.
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // The shape in world space, now.
    virtual WorldShape worldShape() const = 0;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
