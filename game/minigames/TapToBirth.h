#pragma once
// The swinging pointer of the hit-the-green-zone game: turns its needle to
// and fro between two authored rotations until stopped, and reads how many
// degrees from upright it stopped.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class TapToBirth : public engine::Component {
  public:
    engine::Vec3 rightSideMaxAngle{0, 0, -60};  // Euler degrees of the first sweep's end
    engine::Vec3 leftSideMaxAngle{0, 0, 60};    // and of the second's
    engine::Handle<engine::SceneObject> niddle;
    engine::Handle<engine::SceneObject> meterRoot;  // shown when the pointer starts
    float currentZpos = 0;                          // authored; nothing depends on it
    bool checkZValue = false;                       // set while swinging; nothing depends on it
    float moveTime = 4;                             // seconds per sweep
    engine::TweenId leftId = 0;                     // the sweep towards rightSideMaxAngle
    engine::TweenId rightId = 0;                    // the sweep towards leftSideMaxAngle

    // Shows the meter and swings on from where the needle is.
    void init();
    void RotateLeft();
    void RotateRight();
    // Stops the needle where it is: degrees from upright, either side.
    float OnClickToStop();

  private:
    engine::TweenId turnTo(engine::Vec3 angles, void (TapToBirth::*then)());
};
