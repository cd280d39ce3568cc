/*
 * Keeps a needle sliding by chaining tweens: RotateLeft and RotateRight each start one slide whose
 * completion calls the other, until OnClickToStop cancels the running one. Calling init again
 * resumes from the needle's present place, heading for clampPos.x first.
 */
#include "game/minigames/MoveTheArrowPointer.h"

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "game/minigames/detail/PlainNumber.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(MoveTheArrowPointer) {
    type.field("niddle", &MoveTheArrowPointer::niddle);
    type.field("meterRoot", &MoveTheArrowPointer::meterRoot);
    type.field("clampPos", &MoveTheArrowPointer::clampPos);
}

namespace {
constexpr float kSlideSeconds = 1.3f;
}

void MoveTheArrowPointer::init() {
    meterRoot->setActive(true);
    RotateLeft();
}

void MoveTheArrowPointer::RotateLeft() {
    leftId = slideTo(clampPos.x, &MoveTheArrowPointer::RotateRight);
}

void MoveTheArrowPointer::RotateRight() {
    rightId = slideTo(clampPos.y, &MoveTheArrowPointer::RotateLeft);
}

TweenId MoveTheArrowPointer::slideTo(float x, void (MoveTheArrowPointer::*then)()) {
    Handle<MoveTheArrowPointer> self(this);
    // The time is fixed, not the speed: with ends at -100 and 100, a start from 0 covers 100 units
    // in 1.3 s, and later slides cover 200 in the same time.
    return Tween::moveLocalX(*niddle, x, kSlideSeconds)
        .setEase(Ease::InOutCubic)
        .setOnComplete([self, then] {
            if (self) (self.get()->*then)();
        })
        .id();
}

float MoveTheArrowPointer::OnClickToStop() {
    // Either slide may be the running one, and an id stays stored after its slide ends, so both
    // are tested.
    if (Tween::isTweening(leftId)) Tween::cancel(leftId);
    if (Tween::isTweening(rightId)) Tween::cancel(rightId);
    float reading = std::fabs(niddle->transform().localPosition().x);
    Log::info(minigames::detail::plainNumber(reading));
    return reading;
}
