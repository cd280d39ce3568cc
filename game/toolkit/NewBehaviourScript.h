#pragma once
// A declared component that does nothing. Its start-up step is empty; it keeps
// the base's per-frame step, which does nothing and, not being overridden,
// is never scheduled.

#include "engine/core/component.h"

class NewBehaviourScript : public engine::Component {
  public:
    void start() override {}
};
