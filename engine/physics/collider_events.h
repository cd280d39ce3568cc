#pragma once
// What colliders tell the components on their object. A component implements
// the interface; the physics system calls it in the physics phase while the
// component is enabled on an active object.

#include "engine/core/handle.h"
#include "engine/input/pointer_data.h"
#include "engine/math/math.h"

namespace engine {

class Collider;

// On the components of a trigger collider's object.
class TriggerReceiver {
  public:
    virtual ~TriggerReceiver() = default;
    // `other` started to overlap this trigger: once per entry, again only
    // after it has left.
    virtual void onTriggerEnter(Collider& other) = 0;
    // `other` stopped overlapping. Not called when either collider is
    // disabled or destroyed while they overlap.
    virtual void onTriggerExit(Collider& /*other*/) {}
};

// The pointer of one press on a collider.
struct ColliderPointerData : PointerData {
    Handle<Collider> collider;  // the collider the press landed on
    Vec3 pressPoint;            // where the press's ray met it, world space
    bool canceled = false;      // at the end: the platform took the finger away
};

// Pointer events on a collider, seen through the main camera, for every
// pointer: each finger and the mouse's left button, each press on its own.
// A press that lands on a UI element that takes pointer input never reaches
// colliders.
class ColliderPointerReceiver {
  public:
    virtual ~ColliderPointerReceiver() = default;
    // A press began on this object's collider (the nearest one on the ray).
    virtual void onColliderPointerDown(const ColliderPointerData& /*pointer*/) {}
    // Every frame after the press frame while that press lasts, wherever the
    // pointer is.
    virtual void onColliderPointerHeld(const ColliderPointerData& /*pointer*/) {}
    // A press that began here ended, wherever the pointer is now.
    virtual void onColliderPointerUp(const ColliderPointerData& /*pointer*/) {}
};

}  // namespace engine
