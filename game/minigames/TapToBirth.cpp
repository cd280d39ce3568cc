/*
 * Swings a needle by chaining rotation tweens: RotateLeft and RotateRight each start a sweep whose
 * completion starts the other. OnClickToStop cancels the running sweep and folds the needle's z
 * angle into a tilt, and init sets the chain going again from there, towards rightSideMaxAngle
 * first.
 */
#include "game/minigames/TapToBirth.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "game/minigames/detail/PlainNumber.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(TapToBirth) {
    type.field("rightSideMaxAngle", &TapToBirth::rightSideMaxAngle);
    type.field("leftSideMaxAngle", &TapToBirth::leftSideMaxAngle);
    type.field("niddle", &TapToBirth::niddle);
    type.field("meterRoot", &TapToBirth::meterRoot);
    type.field("currentZpos", &TapToBirth::currentZpos);
    type.field("moveTime", &TapToBirth::moveTime);
}

void TapToBirth::init() {
    checkZValue = true;
    meterRoot->setActive(true);
    RotateLeft();
}

void TapToBirth::RotateLeft() {
    leftId = turnTo(rightSideMaxAngle, &TapToBirth::RotateRight);
}

void TapToBirth::RotateRight() {
    rightId = turnTo(leftSideMaxAngle, &TapToBirth::RotateLeft);
}

TweenId TapToBirth::turnTo(Vec3 angles, void (TapToBirth::*then)()) {
    Handle<TapToBirth> self(this);
    // Each sweep takes moveTime whatever the angle left to cover, so one begun near its end turns
    // more slowly.
    return Tween::rotateLocal(*niddle, angles, moveTime)
        .setEase(Ease::InOutCubic)
        .setOnComplete([self, then] {
            if (self) (self.get()->*then)();
        })
        .id();
}

float TapToBirth::OnClickToStop() {
    checkZValue = false;
    if (Tween::isTweening(leftId)) Tween::cancel(leftId);
    if (Tween::isTweening(rightId)) Tween::cancel(rightId);
    float a = niddle->transform().eulerAngles().z;
    Log::info(minigames::detail::plainNumber(a));
    // Just below 360 is a small tilt to the other side.
    return a > 300 ? 360 - a : a;
}
