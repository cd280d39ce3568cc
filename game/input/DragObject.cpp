/*
 * Moves an object with the pointer that pressed it and puts it back when the drag ends. The press
 * records the pointer, the start position, the depth and the offset; held events use these to
 * place the object, and release or disabling restores the start position.
 */
#include "game/input/DragObject.h"

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"
#include "game/audio/AudioManager.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(DragObject) {
    type.field("cam", &DragObject::cam);
    type.field("initPos", &DragObject::initPos);
}

Vec3 DragObject::GetMouseWorldPos() {
    if (!cam) return {};
    return cam->screenToWorldPoint({pointerPosition_, mZCoord});
}

bool DragObject::isDragPointer(const ColliderPointerData& pointer) const {
    // Kind and id are both compared, so a mouse and a touch with the same number are not confused.
    return drag && pointer.isTouch == pointerTouch_ && pointer.pointerId == pointerId_;
}

void DragObject::onColliderPointerDown(const ColliderPointerData& pointer) {
    // A template cannot point at the scene's camera: the one the press came through.
    if (!cam) cam = Camera::main();
    if (drag || !cam) return;
    pointerTouch_ = pointer.isTouch;
    pointerId_ = pointer.pointerId;
    pointerPosition_ = pointer.position;
    initPos = transform().position();
    mZCoord = cam->worldToScreenPoint(initPos).z;
    // Needs pointerPosition_ and mZCoord set first, since GetMouseWorldPos reads both.
    mOffset = initPos - GetMouseWorldPos();
    drag = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayHaptic(HapticKind::LightImpact);
}

void DragObject::onColliderPointerHeld(const ColliderPointerData& pointer) {
    if (!isDragPointer(pointer)) return;
    pointerPosition_ = pointer.position;
    Vec3 at = GetMouseWorldPos();
    // The offset prevents a jump at pick-up: an object at x 2 pressed at 1.5 keeps 0.5, so a
    // pointer at 3 puts it at 3.5.
    transform().setPosition({at.x + mOffset.x, at.y + mOffset.y, transform().position().z});
}

void DragObject::onColliderPointerUp(const ColliderPointerData& pointer) {
    if (isDragPointer(pointer)) putBack();
}

void DragObject::onDisable() {
    putBack();
}

void DragObject::putBack() {
    drag = false;
    transform().setPosition(initPos);
}
