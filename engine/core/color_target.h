#pragma once
// Components with a colour (images, labels, sprites) implement this, so that
// tweens and timeline colour tracks can drive any of them.

#include "engine/math/math.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color color() const = 0;
    virtual void setColor(Color c) = 0;
};

}  // namespace engine
