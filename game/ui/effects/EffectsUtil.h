#pragma once
// The common UI effects, built on tweens. The button-press effect gives every
// button the same feel: it swells by a tenth and springs back while UI input
// is off, then runs the caller's follow-up.

#include <functional>

#include "engine/tween/tween.h"

namespace engine {
class SceneObject;
class UIRect;
}  // namespace engine

class EffectsUtil {
  public:
    // Input off, swell, spring back over `duretion`; then input on, the
    // follow-up, and the scale set to 1. Input comes back after `duretion`
    // even when the target is destroyed first; the follow-up then never runs.
    static void ButtonClickEffect(engine::SceneObject& target, std::function<void()> onAnimationDone,
                                  float duretion = 0.2f);
    // The guarded variant: refuses to run while input is already off, and
    // then calls `notActionDone` instead.
    static void ButtonClickEffect(engine::SceneObject& target, std::function<void()> onAnimationDone,
                                  std::function<void()> notActionDone, float duretion = 0.2f);
    // Swells by `scale` and springs back; input is not touched.
    static void ButtonClickEffect(engine::SceneObject& target, float scale, std::function<void()> onAnimationDone,
                                  float duretion = 0.2f);
    // A highlight sliding across a button, for ever. With the player's reduced
    // motion on, this and the text's shine hold the highlight at its start.
    static engine::TweenId ButtonShineEffect(float startPosX, float endPosX, engine::UIRect& imageEffect,
                                             float effectTime, std::function<void()> onAnimationDone);
    // A highlight sliding to the middle of a text and on across it.
    static engine::TweenId TextShineEffect(float startPosX, float endPosX, engine::UIRect& imageEffect,
                                           float effectTime, std::function<void()> onAnimationDone);
};
