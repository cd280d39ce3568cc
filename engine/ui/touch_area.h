#pragma once
// An invisible UI element that takes pointer input: a surface for gesture
// detectors. It draws nothing and, being unseen, does not hide the world:
// a press on it also reaches the colliders under it.

#include "engine/ui/graphic.h"

namespace engine {

class TouchArea final : public Graphic {
  public:
    bool hidesWorld() const override { return false; }
    void populateMesh(UIMesh& /*mesh*/, const Rect& /*rect*/) override {}
};

}  // namespace engine
