/*
 * Sets a uniform scale each frame from the fractional part of the game time multiplied by the
 * speed.
 */
#include "game/ui/effects/ScaleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(ScaleAnimation) {
    type.field("scaleMin", &ScaleAnimation::scaleMin);
    type.field("scaleMax", &ScaleAnimation::scaleMax);
    type.field("speed", &ScaleAnimation::speed);
}

void ScaleAnimation::update() {
    // At 10.3 s and speed 2, t is 20.6 and f is 0.6; a range of 1 to 1.5 then gives 1.3.
    double t = engine().time().time * static_cast<double>(speed);
    float f = std::clamp(static_cast<float>(t - std::floor(t)), 0.0f, 1.0f);
    if (ReadingComfort::ReducedMotion()) f = 0.5f;  // held still at its middle size
    float s = scaleMin + f * (scaleMax - scaleMin);
    transform().setLocalScale({s, s, s});
}
