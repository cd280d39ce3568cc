/*
 * Drives the camera object in two ways: finger pans, and tweens to a requested point. Gesture
 * events from TouchScript start each pan step, while update refreshes the clamp limits from the
 * field of view. A pan moves the target cameraPosition first and then eases the object towards it.
 * The press handler sets the anchor and the previous pointer position that the following drag
 * steps measure from.
 */
#include "game/input/DragCamera2D.h"

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween.h"
#include "game/input/TouchScript.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(DragCamera2D) {
    type.field("cam", &DragCamera2D::cam);
    type.field("dragEnabled", &DragCamera2D::dragEnabled);
    type.field("dragSpeed", &DragCamera2D::dragSpeed);
    type.field("maxFov", &DragCamera2D::maxFov);
    type.field("minFov", &DragCamera2D::minFov);
    type.field("min_xLimit_AtMaxFOV", &DragCamera2D::min_xLimit_AtMaxFOV);
    type.field("max_xLimit_AtMaxFOV", &DragCamera2D::max_xLimit_AtMaxFOV);
    type.field("min_xLimit_AtMinFOV", &DragCamera2D::min_xLimit_AtMinFOV);
    type.field("max_xLimit_AtMinFOV", &DragCamera2D::max_xLimit_AtMinFOV);
    type.field("min_yLimit_AtMaxFOV", &DragCamera2D::min_yLimit_AtMaxFOV);
    type.field("max_yLimit_AtMaxFOV", &DragCamera2D::max_yLimit_AtMaxFOV);
    type.field("min_yLimit_AtMinFOV", &DragCamera2D::min_yLimit_AtMinFOV);
    type.field("max_yLimit_AtMinFOV", &DragCamera2D::max_yLimit_AtMinFOV);
    type.field("_scrollBar", &DragCamera2D::_scrollBar);
    type.field("cameraRotation", &DragCamera2D::cameraRotation);
    type.method("DoReset", &DragCamera2D::DoReset);
}

namespace {
constexpr float kDeadZone = 20;     // screen pixels around the press, per axis
constexpr float kRayLength = 1000;  // world units
constexpr float kSmoothing = 5;     // share of the remaining way per second
constexpr float kPanScale = 10;
}  // namespace

void DragCamera2D::start() {
    distance = {30, 0, 10};
    if (!cam) cam = Camera::main();
    // Starts the pan target at the object's own place, so it does not begin at the origin.
    cameraPosition = transform().localPosition();
    TouchScript* touch = TouchScript::Instance();
    touch->OnMouseDown.add<&DragCamera2D::MouseDownDetected>(this);
    touch->OnMouseUp.add<&DragCamera2D::MouseUpDetected>(this);
    touch->OnDragStart.add<&DragCamera2D::DragStartDetected>(this);
}

void DragCamera2D::update() {
    SetCurrentClampLimit();
}

// Worked example: with minFov 20, maxFov 60 and a current field of view of 30, t is 0.25. A limit
// of -10 at minFov and -2 at maxFov then becomes -8.
void DragCamera2D::SetCurrentClampLimit() {
    if (!cam) return;
    // Equal ends of the range would make every limit undefined: take the minFov set.
    float range = maxFov - minFov;
    float t = range != 0 ? (cam->fieldOfView - minFov) / range : 0;
    min_xLimit = lerp(min_xLimit_AtMinFOV, min_xLimit_AtMaxFOV, t);
    max_xLimit = lerp(max_xLimit_AtMinFOV, max_xLimit_AtMaxFOV, t);
    min_yLimit = lerp(min_yLimit_AtMinFOV, min_yLimit_AtMaxFOV, t);
    max_yLimit = lerp(max_yLimit_AtMinFOV, max_yLimit_AtMaxFOV, t);
}

void DragCamera2D::DragStartDetected() {
    if (dragEnabled && Input::touchCount() == 1) panControl();
}

void DragCamera2D::MouseDownDetected() {
    startPosition = Input::mousePosition();
    if (cam)
        if (auto hit = Physics::raycast(cam->screenPointToRay(startPosition.xy()), kRayLength))
            if (SceneObject* o = hit->object.get()) lastHitObject = o->tag();
    // A tween may have moved the object since the last pan, and an earlier pan may have stopped
    // short of its target. Taking the position again keeps the camera from jumping to an old
    // target.
    cameraPosition = transform().localPosition();
    mouselastPosition = Input::mousePosition();
}

void DragCamera2D::MouseUpDetected() {
    endPosition = Input::mousePosition();
    // A ray that hits nothing overwrites the earlier hit with an empty one.
    if (cam) hit3d = Physics::raycast(cam->screenPointToRay(endPosition.xy()), kRayLength);
    lastHitObject.clear();
    mouselastPosition = Input::mousePosition();
}

void DragCamera2D::panControl() {
    // Holds back panning while the previous position is still its negative starting value, which
    // would otherwise give a huge first step.
    if (mouselastPosition.x > 0) {
        Vec3 m = Input::mousePosition();
        // Measured from the press, not from the previous step, and one axis is enough: 21 pixels
        // sideways pans, exactly 20 does not.
        if (std::fabs(m.x - startPosition.x) > kDeadZone || std::fabs(m.y - startPosition.y) > kDeadZone) {
            auto width = static_cast<float>(Screen::width());
            // Both axes are divided by the width, so equal finger movements give equal distances
            // in either direction. At dragSpeed -0.06, 108 pixels on a 1080-pixel-wide screen give
            // -0.06 * 0.1 * 10 = -0.06 units.
            float dx = dragSpeed * ((m.x - mouselastPosition.x) / width) * kPanScale;
            float dy = dragSpeed * ((m.y - mouselastPosition.y) / width) * kPanScale;
            // Screen up and down becomes movement along z before the rotation is applied.
            Vec3 v = Quat::euler(cameraRotation) * Vec3{dx, 0, dy};
            cameraPosition.x = clamp(cameraPosition.x + v.x, min_xLimit, max_xLimit);
            cameraPosition.y += v.y;
            cameraPosition.z = clamp(cameraPosition.z + v.z, min_yLimit, max_yLimit);
            mouselastPosition = m;
            // At 60 frames per second a step covers about 0.083 of the remaining way. The clamp
            // keeps a frame longer than 0.2 s from overshooting the target.
            float s = clamp01(Time::deltaTime() * kSmoothing);
            transform().setLocalPosition(lerp(transform().localPosition(), cameraPosition, s));
        }
    }
    // Also runs inside the dead zone, so leaving it pans by the latest step only and not by the
    // whole distance since the press.
    mouselastPosition = Input::mousePosition();
}

void DragCamera2D::MoveCameraForCenter(Vec3 objPosi, std::function<void()> callBack, float time, bool isNeedToChangeZ,
                                       bool isNeedToChangeX) {
    moveForCenter(objPosi + distance, std::move(callBack), time, isNeedToChangeZ, isNeedToChangeX);
}

void DragCamera2D::MoveCameraForCenterWithoutOffset(Vec3 objPosi, std::function<void()> callBack, float time,
                                                    bool isNeedToChangeZ, bool isNeedToChangeX) {
    moveForCenter(objPosi, std::move(callBack), time, isNeedToChangeZ, isNeedToChangeX);
}

void DragCamera2D::moveForCenter(Vec3 target, std::function<void()> callBack, float time, bool clampZ, bool clampX) {
    // Two tweens on one object would both write its position, so the older one goes first.
    if (Tween::isTweening(object())) Tween::cancel(object());
    // The field of view may have changed since the last update, so the limits are worked out again
    // before they are used.
    SetCurrentClampLimit();
    float x = clampX ? clamp(target.x, min_xLimit, max_xLimit) : target.x;
    float z = clampZ ? clamp(target.z, min_yLimit, max_yLimit) : target.z;
    TweenRef move = Tween::move(object(), {x, CAMERA_Y_POSITION, z}, time);
    if (callBack) move.setOnComplete(std::move(callBack));
}

void DragCamera2D::MoveCameraToPosition(Vec3 pos, std::function<void()> _action) {
    TweenRef move = Tween::move(object(), pos, 0.5f);
    if (_action) move.setOnComplete(std::move(_action));
}

void DragCamera2D::DoReset() {
    // The x is read once, when the reset begins, and stays the target for the whole tween.
    Vec3 p = transform().position();
    Tween::move(object(), {p.x, CAMERA_Y_POSITION, min_yLimit_AtMaxFOV}, 5);
}
