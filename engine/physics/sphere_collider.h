#pragma once
// A sphere around `center`. A non-uniform scale uses its largest axis.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    // Authored.
    float radius = 0.5f;  // local units, before the object's scale

    WorldShape worldShape() const override;
};

}  // namespace engine
