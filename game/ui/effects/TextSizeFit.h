#pragma once
// Grows a label, and the panel parts around it, with the player's text size
// (ReadingComfort): the label's font by the step's scale, the rectangle's
// size by `largestGrowth` and its anchored position by `largestShift`. Both
// are given for the largest step and taken in proportion for the steps in
// between, from the rectangle as authored. Put it after the object's UIRect
// and graphic; an object without a label only grows or moves.
//
// The stored step is applied when the object wakes; a change in the
// settings reaches every one in the scene through ApplyToAll.

#include "engine/core/component.h"
#include "engine/math/math.h"

class TextSizeFit : public engine::Component {
  public:
    engine::Vec2 largestGrowth;  // canvas units added to the size at the largest step
    engine::Vec2 largestShift;   // canvas units added to the anchored position there

    // Lays the object out for `step` (0 to ReadingComfort::kLargestTextSize),
    // whether or not it has woken.
    void Apply(int step);
    // Every TextSizeFit of the engine's scene, active or not, to the stored step.
    static void ApplyToAll(engine::Engine& engine);

    void awake() override;

  private:
    void record();
    bool recorded_ = false;
    float baseFontSize_ = 0;
    engine::Vec2 baseSizeDelta_;
    engine::Vec2 basePosition_;
};
