#pragma once
// Lets the player drag this object (it needs a collider) across the screen
// plane: the object keeps its depth and its offset from the finger, and on
// release, or when the component is disabled (the object hidden), it goes
// back to where it was picked up. Each pick-up gives a light haptic tap.
//
// The drag follows the pointer that picked the object up; other fingers
// pressing it meanwhile are ignored.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/physics/collider_events.h"
#include "engine/render/camera.h"

class DragObject : public engine::Component, public engine::ColliderPointerReceiver {
  public:
    engine::Vec3 mOffset;                // object position minus the pointer's world position at the press
    float mZCoord = 0;                   // the object's depth in front of `cam` at the press, world units
    engine::Handle<engine::Camera> cam;  // authored: screen-to-world conversions; the main camera when empty
    engine::Vec3 initPos;                // authored; the position the object returns to, world space
    bool drag = false;

    // The pointer (the one dragging, or the last to press the object) at
    // depth mZCoord, in world coordinates.
    engine::Vec3 GetMouseWorldPos();

    void onColliderPointerDown(const engine::ColliderPointerData& pointer) override;
    void onColliderPointerHeld(const engine::ColliderPointerData& pointer) override;
    void onColliderPointerUp(const engine::ColliderPointerData& pointer) override;
    void onDisable() override;

  private:
    void putBack();
    bool isDragPointer(const engine::ColliderPointerData& pointer) const;
    bool pointerTouch_ = false;
    std::int64_t pointerId_ = 0;
    engine::Vec2 pointerPosition_;  // screen pixels, y up
};
