#pragma once
// A pulse for as long as the object exists: its scale grows linearly from
// scaleMin to scaleMax in 1 / speed seconds of scaled time and snaps back.
// The scale is a function of the game's time alone, so pulses of the same
// speed keep in step. With the player's reduced motion on (ReadingComfort)
// it holds still halfway between the two.

#include "engine/core/component.h"

class ScaleAnimation : public engine::Component {
  public:
    float scaleMin = 1;
    float scaleMax = 1;
    float speed = 1;  // pulses per second

    void update() override;
};
