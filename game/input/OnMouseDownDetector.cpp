/*
 * Lets a release through to the owner's callback only when it is uncancelled, detection is armed
 * and a callback is set.
 */
#include "game/input/OnMouseDownDetector.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_COMPONENT(OnMouseDownDetector) {
    type.field("startDetection", &OnMouseDownDetector::startDetection);
}

void OnMouseDownDetector::onColliderPointerUp(const engine::ColliderPointerData& pointer) {
    if (pointer.canceled) return;
    if (startDetection && callOnDetect) callOnDetect();
}
