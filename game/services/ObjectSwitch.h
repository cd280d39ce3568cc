#pragma once
// Switches its own scene object on or off from an authored event, for
// example the consent manager's ready event starting the boot's GameInit.

#include "engine/core/component.h"

class ObjectSwitch : public engine::Component {
  public:
    void SetActive(bool active);
};
