#pragma once
// The rate-us card: both of its buttons close it.

#include "engine/core/component.h"

class RateUsPanel : public engine::Component {
  public:
    void Close();
};
