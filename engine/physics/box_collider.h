#pragma once
// A box around `center`, `size` along the object's local axes.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    // Authored.
    Vec3 size{1, 1, 1};  // local units, before the object's scale

    WorldShape worldShape() const override;
};

}  // namespace engine
