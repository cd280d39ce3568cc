#pragma once
// The physics system, in the physics phase of every frame:
//   1. pointer events on colliders, for each pointer (every finger and the
//      mouse's left button) on its own: a press casts a ray from the main
//      camera through the pointer; the nearest collider's object gets
//      onColliderPointerDown. The frames after, while that press lasts, it
//      gets onColliderPointerHeld, and onColliderPointerUp when it ends,
//      wherever the pointer is; presses are served in the order they began.
//      A press the UI claimed (it landed on a UI element) does not reach
//      colliders.
//   2. trigger contacts: every pair of colliders, at least one of them a
//      trigger, on different objects, is tested for overlap; a pair that
//      starts overlapping calls onTriggerEnter on the trigger's receivers
//      (on both sides when both are triggers), a pair that stops calls
//      onTriggerExit.
// Callbacks may disable, destroy or create colliders: the pairs of a
// collider that stops being enabled are dropped at once, and colliders
// enabled during the step take part from the next frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider_events.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;

class PhysicsSystem final : public EngineSystem {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    void add(Collider& c);
    void remove(Collider& c);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, bool hitTriggers = true) const;
    // Colliders enabled on active objects, in the order they were enabled.
    std::vector<Collider*> colliders() const;

    void step() override;

  private:
    struct Entry {
        Collider* collider;
        std::uint64_t serial;  // enable order: keeps callbacks in a fixed order
    };
    struct Contact {
        std::uint64_t a, b;  // serials, a < b
        Collider* first;
        Collider* second;
        bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
    };
    // A press on a collider in progress.
    struct Press {
        bool isTouch = true;
        std::int64_t id = 0;
        Handle<SceneObject> target;
        ColliderPointerData data;
    };
    void pointerEvents();
    void triggerContacts();

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Contact> contacts_;
    std::uint64_t nextSerial_ = 1;
    std::vector<Press> presses_;
    // The lists a step fills, kept for their room.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
