#pragma once
// A component without fields or behaviour; templates may place it as a
// marker of their own.

#include "engine/core/component.h"

class CustomSignal : public engine::Component {
  public:
    void start() override {}
    void update() override {}
};
