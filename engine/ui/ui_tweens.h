#pragma once
// Tweens of a UI rectangle's anchored position. The transform carries the
// placement, so these move the object's local position; the rectangle's
// anchors and parent size are read every frame of the tween.

#include "engine/tween/tween.h"

namespace engine {

class UIRect;

class UITween {
  public:
    static TweenRef moveAnchored(UIRect& rect, Vec2 to, float duration);
    // The x of the anchored position only; y stays as it is each frame.
    static TweenRef moveAnchoredX(UIRect& rect, float to, float duration);
    static TweenRef moveAnchoredY(UIRect& rect, float to, float duration);
};

}  // namespace engine
