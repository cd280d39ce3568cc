#pragma once
// Initialises the analytics SDK as soon as its scene object starts, earlier
// than the analytics layer's own initialisation on its first event. It
// leaves the layer's state alone.

#include "engine/core/component.h"

class GameAnalyticsIntegration : public engine::Component {
  public:
    void start() override;
};
