#pragma once
// What colliders tell the components on their object. A component implements
// the interface; the physics system calls it in the physics phase while the
// component is enabled on an active object.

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

// Pointer events on a collider, seen through the main camera with mouse
// button 0 (which the first finger drives on a touch screen). A press that
// lands on a UI element that takes pointer input never reaches colliders.
class ColliderPointerReceiver {
  public:
    virtual ~ColliderPointerReceiver() = default;
    // The press began on this object's collider (the nearest one on the ray).
    virtual void onColliderPointerDown() {}
    // Every frame after the press frame while the press lasts, wherever the
    // pointer is.
    virtual void onColliderPointerHeld() {}
    // The press that began here ended, wherever the pointer is now.
    virtual void onColliderPointerUp() {}
};

}  // namespace engine
