#pragma once
// The sliding pointer of the hit-the-green-zone game: slides its needle to and
// fro along its local x axis between two end points until stopped, and reads
// how far from the meter's centre it stopped.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class MoveTheArrowPointer : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> niddle;     // moved along its local x
    engine::Handle<engine::SceneObject> meterRoot;  // shown when the pointer starts
    // Local x of the two ends: x is reached first, then y.
    engine::Vec2 clampPos{-100, 100};
    engine::TweenId leftId = 0;   // the slide towards clampPos.x
    engine::TweenId rightId = 0;  // the slide towards clampPos.y

    // Shows the meter and slides on from where the needle is.
    void init();
    void RotateLeft();
    void RotateRight();
    // Stops the needle where it is: the absolute local x, in the meter's units.
    float OnClickToStop();

  private:
    engine::TweenId slideTo(float x, void (MoveTheArrowPointer::*then)());
};
