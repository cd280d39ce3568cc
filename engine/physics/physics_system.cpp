#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/detail/small_list.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_events.h"
#include "engine/physics/detail/shapes.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
// Destruction was requested for the object or one of its parents.
bool doomed(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

// Calls `fn` on each receiver of `object` that is enabled at the moment of
// its call; receivers added meanwhile wait for the next event. An object
// whose destruction was requested gets nothing more.
template <class Receiver, class Fn>
void notify(SceneObject& object, Fn&& fn) {
    if (doomed(object)) return;
    // A finger held on a collider calls this every frame: no allocation.
    engine::detail::SmallList<Handle<Component>, 8> receivers;
    for (const auto& c : object.components())
        if (dynamic_cast<Receiver*>(c.get())) receivers.push_back(Handle<Component>(c.get()));
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i].get();
        if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<Receiver*>(c));
    }
}
}  // namespace

struct PhysicsSystem::Scratch {
    std::vector<Press> held;
    std::vector<Entry> snapshot;
    std::vector<WorldShape> shapes;
    std::vector<Contact> now, entered, exited;
};

PhysicsSystem::PhysicsSystem(Engine& engine)
    : EngineSystem(FramePhase::Physics), engine_(engine), scratch_(std::make_unique<Scratch>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::add(Collider& c) {
    for (const Entry& e : entries_)
        if (e.collider == &c) return;
    entries_.push_back({&c, nextSerial_++});
    // The lists a frame of triggers fills grow here, as colliders are enabled,
    // rather than when their first contacts begin: room for a contact each.
    const std::size_t n = entries_.size();
    scratch_->snapshot.reserve(n);
    scratch_->shapes.reserve(n);
    for (auto* list : {&contacts_, &scratch_->now, &scratch_->entered, &scratch_->exited}) list->reserve(n);
}

void PhysicsSystem::remove(Collider& c) {
    std::erase_if(entries_, [&](const Entry& e) { return e.collider == &c; });
    std::erase_if(contacts_, [&](const Contact& k) { return k.first == &c || k.second == &c; });
}

std::vector<Collider*> PhysicsSystem::colliders() const {
    std::vector<Collider*> out;
    for (const Entry& e : entries_) out.push_back(e.collider);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance, bool hitTriggers) const {
    Ray r{ray.origin, ray.direction.normalized()};
    if (r.direction == Vec3{} || !(maxDistance >= 0)) return std::nullopt;
    Collider* best = nullptr;
    detail::ShapeHit bestHit;
    float limit = maxDistance;
    for (const Entry& e : entries_) {
        if (!hitTriggers && e.collider->isTrigger) continue;
        detail::ShapeHit hit;
        if (detail::raycastShape(e.collider->worldShape(), r, limit, hit) &&
            (!best || hit.distance < bestHit.distance)) {
            best = e.collider;
            bestHit = hit;
            limit = hit.distance;
        }
    }
    if (!best) return std::nullopt;
    return RaycastHit{best, &best->object(), r.at(bestHit.distance), bestHit.normal, bestHit.distance};
}

void PhysicsSystem::step() {
    pointerEvents();
    triggerContacts();
}

void PhysicsSystem::pointerEvents() {
    auto* input = engine_.findSystem<InputSystem>();
    if (!input) return;
    const std::vector<PointerSample>& pointers = input->pointers();
    auto sampleOf = [&](bool isTouch, std::int64_t id) -> const PointerSample* {
        for (const PointerSample& p : pointers)
            if (p.isTouch == isTouch && p.id == id) return &p;
        return nullptr;
    };

    // Presses in progress first, in the order they began. A handler may
    // start nothing here (new presses come below), so walk a copy.
    std::vector<Press>& held = scratch_->held;
    held.clear();
    held.swap(presses_);  // presses_ takes the emptied room: a held press allocates nothing a frame
    for (Press& p : held) {
        const PointerSample* now = sampleOf(p.isTouch, p.id);
        ColliderPointerData& d = p.data;
        Vec2 at = now ? now->position : d.position;
        d.delta = at - d.position;
        d.position = at;
        bool over = !now || now->ended || now->canceled;
        SceneObject* o = p.target.get();
        if (!over) {
            // A destroyed target ends the press for good.
            if (!o) continue;
            presses_.push_back(p);
            notify<ColliderPointerReceiver>(*o, [&](ColliderPointerReceiver& r) { r.onColliderPointerHeld(d); });
            continue;
        }
        d.canceled = !now || now->canceled;
        if (o) notify<ColliderPointerReceiver>(*o, [&](ColliderPointerReceiver& r) { r.onColliderPointerUp(d); });
    }

    Camera* camera = nullptr;
    for (const PointerSample& f : pointers) {
        if (!f.began) continue;
        // The UI claims the mouse as button 0.
        if (input->pressClaimed(f.isTouch, f.isTouch ? f.id : 0)) continue;
        if (!camera) camera = Camera::main();
        if (!camera) return;
        auto hit = raycast(camera->screenPointToRay(f.position), camera->farClip);
        if (!hit) continue;
        Press p;
        p.isTouch = f.isTouch;
        p.id = f.id;
        p.target = hit->object;
        p.data.pointerId = f.id;
        p.data.isTouch = f.isTouch;
        p.data.position = p.data.pressPosition = f.position;
        p.data.collider = hit->collider;
        p.data.pressPoint = hit->point;
        presses_.push_back(p);
        ColliderPointerData d = p.data;
        notify<ColliderPointerReceiver>(*hit->object, [&](ColliderPointerReceiver& r) { r.onColliderPointerDown(d); });
    }
}

void PhysicsSystem::triggerContacts() {
    // Lists kept from frame to frame, so that a frame with triggers allocates nothing.
    std::vector<Entry>& snapshot = scratch_->snapshot;
    std::vector<WorldShape>& shapes = scratch_->shapes;
    std::vector<Contact>& now = scratch_->now;
    std::vector<Contact>& entered = scratch_->entered;
    std::vector<Contact>& exited = scratch_->exited;
    snapshot.assign(entries_.begin(), entries_.end());
    shapes.clear();
    for (const Entry& e : snapshot) shapes.push_back(e.collider->worldShape());

    now.clear();
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        for (std::size_t j = i + 1; j < snapshot.size(); ++j) {
            Collider* a = snapshot[i].collider;
            Collider* b = snapshot[j].collider;
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->object() == &b->object()) continue;
            if (detail::overlaps(shapes[i], shapes[j])) now.push_back({snapshot[i].serial, snapshot[j].serial, a, b});
        }
    }
    entered.clear();
    exited.clear();
    for (const Contact& c : now)
        if (std::find(contacts_.begin(), contacts_.end(), c) == contacts_.end()) entered.push_back(c);
    for (const Contact& c : contacts_)
        if (std::find(now.begin(), now.end(), c) == now.end()) exited.push_back(c);
    contacts_.swap(now);

    // A callback may disable a collider of a later contact: check each time.
    auto registered = [this](std::uint64_t serial) {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.serial == serial; });
    };
    auto deliver = [&](const Contact& c, bool enter) {
        auto call = [enter](Collider& trigger, Collider& other) {
            notify<TriggerReceiver>(trigger.object(), [&](TriggerReceiver& r) {
                if (enter)
                    r.onTriggerEnter(other);
                else
                    r.onTriggerExit(other);
            });
        };
        auto live = [&] {
            return registered(c.a) && registered(c.b) && !doomed(c.first->object()) && !doomed(c.second->object());
        };
        if (live() && c.first->isTrigger) call(*c.first, *c.second);
        if (live() && c.second->isTrigger) call(*c.second, *c.first);
    };
    for (const Contact& c : exited) deliver(c, false);
    for (const Contact& c : entered) deliver(c, true);
}

}  // namespace engine
