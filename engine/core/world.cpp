/*
 * Owns every scene object and decides when component hooks run. Objects enter through create(), or
 * through attachTree() for trees built detached; activity then spreads down from parents, which
 * awakens components, switches them live and queues their start. The run methods walk lists of raw
 * component pointers each frame. Destruction has two stages: hooks run and handles are detached
 * first, while the memory waits in graveyards until compactAndFree() has swept those lists.
 * endOfFrame() ties this together by moving due delayed requests to the queues, draining them and
 * then freeing.
 */
#include "engine/core/detail/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/detail/routine_scheduler.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

World::~World() {
    shutdown();
}

void World::shutdown() {
    // With the flag cleared, the call below takes the objects that would outlive a scene change as
    // well.
    for (auto& o : objects_) o->survivesSceneChange_ = false;
    destroySceneObjects();
    delayed_.clear();
    compactAndFree();
}

SceneObject& World::create(std::string_view name, SceneObject* parent, bool attached) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(engine_, std::string(name)));
    SceneObject& o = *owned;
    // Must match the position in objects_, because release() uses it to find the owner without a
    // search.
    o.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    o.parent_ = parent;
    if (!attached) {
        ENGINE_ASSERT(!parent || !parent->attached_, "a detached object goes under a detached parent only");
        if (parent) parent->children_.push_back(&o);
        // A detached object enters neither roots_ nor the active hierarchy, so none of its hooks
        // run until attachTree().
        return o;
    }
    o.attached_ = true;
    if (parent)
        parent->children_.push_back(&o);
    else
        roots_.push_back(&o);
    o.activeInHierarchy_ = parentActive(o);
    if (parent && parent->destroyed_)
        Log::warning(o.displayText() + " was made under " + parent->displayText() +
                     " while that is being destroyed; it goes with it and never wakes.");
    return o;
}

bool World::parentActive(const SceneObject& o) const {
    // Under an object being torn down nothing wakes: it is released with it.
    return o.parent_ ? o.parent_->activeInHierarchy_ && !o.parent_->destroyed_ : true;
}

void World::attachTree(SceneObject& root, SceneObject* parent) {
    auto markAttached = [](SceneObject& o, auto& self) -> void {
        o.attached_ = true;
        for (SceneObject* c : o.children_) self(*c, self);
    };
    // The whole tree is marked before any hook runs, because setActive(), setParent() and
    // setEnabled() only record their change on an object that is not attached.
    markAttached(root, markAttached);
    root.parent_ = parent;
    if (parent)
        parent->children_.push_back(&root);
    else
        roots_.push_back(&root);
    root.transform_.markDirty();
    if (root.activeSelf_ && parentActive(root)) propagateActive(root, true);
}

Component* World::attach(SceneObject& o, std::unique_ptr<Component> c, const ComponentType* type, std::uint8_t hooks) {
    Component* raw = c.get();
    // The links are set before awake() can run, so the hook can already reach its object. On an
    // inactive object the component stays asleep until propagateActive() comes by.
    raw->object_ = &o;
    raw->type_ = type;
    raw->hooks_ = hooks;
    o.components_.push_back(std::move(c));
    o.componentsChanged();
    if (o.activeInHierarchy_) {
        awaken(*raw);
        refreshLive(*raw);
    }
    return raw;
}

void World::awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set ahead of the hook, so a call that comes back here from awake() does not run it twice.
    // Disabled components join the lists too; runList() filters them on each pass.
    c.awoken_ = true;
    if (c.hooks_ & Component::kUpdate) updaters_.push_back(&c);
    if (c.hooks_ & Component::kLateUpdate) lateUpdaters_.push_back(&c);
    if (c.hooks_ & Component::kGUI) guiUsers_.push_back(&c);
    c.awake();
}

void World::refreshLive(Component& c) {
    bool shouldLive = c.awoken_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (shouldLive == c.live_) return;
    // The flag flips before the hook, so a component that disables itself in onEnable() comes back
    // in here and gets its onDisable().
    c.live_ = shouldLive;
    if (shouldLive) {
        // The two flags keep a component that is switched off and on from being queued twice or
        // started again.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            c.queuedForStartFrame_ = engine_.time().frameCount;
            startQueue_.push_back(&c);
        }
        c.onEnable();
    } else {
        c.onDisable();
    }
}

void World::propagateActive(SceneObject& o, bool active) {
    if (o.destroyed_) return;
    o.activeInHierarchy_ = active;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (o.activeInHierarchy_ != active) return;  // a hook changed it again
        if (active) awaken(c);
        refreshLive(c);
        // Routines end when the object is deactivated; setEnabled() goes through refreshLive()
        // alone and does not stop them here.
        if (!active) engine_.routines().stopAll(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& child = *o.children_[i];
        // A child switched off by itself keeps its whole subtree off when the parent wakes, and
        // one that already has the wanted state needs no visit.
        if (!child.activeSelf_ || child.activeInHierarchy_ == active) continue;
        propagateActive(child, active);
    }
}

void World::setActive(SceneObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    if (!o.attached_) return;
    // Under an inactive parent only activeSelf_ changes, and no hook runs until that parent wakes.
    bool hierarchy = active && parentActive(o);
    if (hierarchy != o.activeInHierarchy_) propagateActive(o, hierarchy);
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (c.object_->attached_) refreshLive(c);
}

void World::setParent(SceneObject& o, SceneObject* parent, bool worldPositionStays) {
    if (o.parent_ == parent) return;
    // A loop in the parent links would keep isChildOf() and the walks over children from ending.
    ENGINE_ASSERT(!parent || (parent != &o && !parent->isChildOf(o)),
                  "setParent() would put " + o.displayText() + " under itself");
    // Read before unlinking, since these values depend on the old parent.
    Vec3 worldPos = o.transform_.position();
    Quat worldRot = o.transform_.rotation();
    Vec3 worldScale = o.transform_.lossyScale();
    unlink(o);
    o.parent_ = parent;
    if (parent)
        parent->children_.push_back(&o);
    else
        roots_.push_back(&o);
    if (worldPositionStays) {
        if (parent) {
            o.transform_.setLocalPosition(parent->transform_.inverseTransformPoint(worldPos));
            o.transform_.setLocalRotation(parent->transform_.rotation().inverse() * worldRot);
            Vec3 ps = parent->transform_.lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes a local 3. Under a parent scale
            // of 0 no local value could give 6, so the 6 is kept as it is.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            o.transform_.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            o.transform_.setLocalPosition(worldPos);
            o.transform_.setLocalRotation(worldRot);
            o.transform_.setLocalScale(worldScale);
        }
    }
    // Needed above all when the local placement is kept: no setter ran, yet the world values now
    // follow another parent.
    o.transform_.markDirty();
    if (!o.attached_) return;
    bool hierarchy = o.activeSelf_ && parentActive(o);
    if (hierarchy != o.activeInHierarchy_) propagateActive(o, hierarchy);
}

void World::unlink(SceneObject& o) {
    if (unloading_ && !o.parent_) return;  // the roots list is swept once afterwards
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    // A detached object without a parent is skipped, because create() did not put it in roots_.
    if (o.attached_ || o.parent_) {
        auto it = std::find(list.begin(), list.end(), &o);
        if (it != list.end()) list.erase(it);
    }
    o.parent_ = nullptr;
}

void World::requestDestroy(SceneObject& o, double delay) {
    if (o.destroyed_) return;
    if (delay > 0) {
        // Only a handle is stored and destroyRequested_ stays false, so an earlier destruction can
        // still happen; the entry then finds nothing when it falls due.
        delayed_.push_back({Handle<SceneObject>(o), {}, engine_.time().time + delay});
        return;
    }
    // Keeps an object from being queued twice.
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    destroyObjects_.emplace_back(o);
}

void World::requestDestroy(Component& c, double delay) {
    if (c.destroyed_) return;
    if (delay > 0) {
        delayed_.push_back({{}, Handle<Component>(c), engine_.time().time + delay});
        return;
    }
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponents_.emplace_back(c);
}

void World::runStart() {
    std::uint64_t frame = engine_.time().frameCount;
    std::size_t n = startQueue_.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        // A component queued in frame 5 is kept during frame 5 and started in frame 6. Kept
        // entries move to the front, and keep never passes i, so no unread entry is overwritten.
        if (c->queuedForStartFrame_ >= frame) {
            startQueue_[keep++] = c;
            continue;
        }
        // Cleared even when start() is skipped below, so that refreshLive() can queue the
        // component again once it is live.
        c->startQueued_ = false;
        if (!c->live_ || c->started_ || c->destroyed_) continue;  // queued again when live
        c->started_ = true;
        c->start();
    }
    // Components queued during this phase were appended after n.
    for (std::size_t i = n; i < startQueue_.size(); ++i) startQueue_[keep++] = startQueue_[i];
    startQueue_.resize(keep);
}

template <class Fn>
void World::runList(std::vector<Component*>& list, Fn&& call) {
    const std::size_t n = list.size();  // components awakened now wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        // The pointer is good even for a component destroyed during this pass: its memory stays
        // until compactAndFree() has taken it off the list.
        Component* c = list[i];
        if (c->isActiveAndEnabled() && c->started_ && !c->destroyed_) call(*c);
    }
}

void World::runUpdate() {
    runList(updaters_, [](Component& c) { c.update(); });
}
void World::runLateUpdate() {
    runList(lateUpdaters_, [](Component& c) { c.lateUpdate(); });
}
void World::runGUI() {
    runList(guiUsers_, [](Component& c) { c.onGUI(); });
}

// Runs the hooks of a whole subtree without freeing anything. All components of the object are
// disabled first, then the children are torn down completely, then onDestroy() runs here, so a
// parent's onDestroy() comes after its children's. Setting destroyed_ at the start keeps objects
// added meanwhile from waking.
void World::teardown(SceneObject& o) {
    o.destroyed_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) {
            c.live_ = false;
            c.onDisable();
        }
        engine_.routines().stopAll(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) teardown(*o.children_[i]);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component that never awoke gets no onDestroy(), only the mark.
        if (c.awoken_ && !c.destroyed_) {
            c.destroyed_ = true;
            c.onDestroy();
        }
        c.destroyed_ = true;
    }
}

void World::release(SceneObject& o) {
    for (SceneObject* c : o.children_) release(*c);
    for (auto& c : o.components_) c->detachHandles();
    o.detachHandles();
    std::size_t i = o.worldIndex_;
    // Ownership moves to the graveyard instead of ending here, because the update lists may still
    // point at the components.
    graveyard_.push_back(std::move(objects_[i]));
    if (i + 1 != objects_.size()) {
        // The last object fills the gap, so removal costs the same at any position: taking index 1
        // out of five moves index 4 to 1 and updates its worldIndex_.
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
}

void World::destroyNow(SceneObject& o) {
    if (o.destroyed_) return;
    // Hooks run while the object is still linked, so they can still reach the parent. The children
    // need no unlinking, since release() takes the whole subtree.
    teardown(o);
    unlink(o);
    release(o);
    anyDestroyed_ = true;
}

void World::destroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    engine_.routines().stopAll(c);
    if (c.awoken_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
    c.destroyed_ = true;
    c.detachHandles();
    auto& list = c.object_->components_;
    // Searched only after the hooks, which may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
        c.object_->componentsChanged();
    }
    anyDestroyed_ = true;
}

void World::drainDestroyQueues() {
    // Hooks run by a destruction may destroy more; keep going until quiet.
    // Each round takes the queue and leaves it an emptied list to fill, and
    // gives the queue its room back when nothing came meanwhile, so that
    // destroying allocates nothing once the lists have grown. A drain run by
    // a hook of this one (a scene unloaded) works on its own copies.
    std::vector<Handle<SceneObject>> nestedObjects;
    std::vector<Handle<Component>> nestedComponents;
    const bool nested = draining_;
    draining_ = true;
    auto& objects = nested ? nestedObjects : drainingObjects_;
    auto& components = nested ? nestedComponents : drainingComponents_;
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        objects.swap(destroyObjects_);
        for (auto& h : objects)
            if (SceneObject* o = h.get()) destroyNow(*o);
        objects.clear();
        if (destroyObjects_.empty()) objects.swap(destroyObjects_);
        components.swap(destroyComponents_);
        for (auto& h : components)
            if (Component* c = h.get()) destroyNow(*c);
        components.clear();
        if (destroyComponents_.empty()) components.swap(destroyComponents_);
    }
    // Only the outermost drain clears the flag; an inner one leaves it set, as the outer is still
    // using the shared lists.
    draining_ = nested;
}

void World::endOfFrame() {
    if (!delayed_.empty()) {
        double now = engine_.time().time;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < delayed_.size(); ++i) {
            Delayed& d = delayed_[i];
            // The small margin keeps rounding in the summed frame times from costing an extra
            // frame: at time 2.0 an entry due at 2.000005 goes now, one due at 2.00002 waits.
            if (d.due > now + 1e-5) {
                if (keep != i) delayed_[keep] = std::move(d);
                ++keep;
                continue;
            }
            // A delay of zero puts it in the immediate queue, so delayed_ does not grow during
            // this loop.
            if (SceneObject* o = d.object.get()) requestDestroy(*o, 0);
            if (Component* c = d.component.get()) requestDestroy(*c, 0);
        }
        delayed_.resize(keep);
    }
    drainDestroyQueues();
    compactAndFree();
}

void World::destroySceneObjects() {
    std::vector<Handle<SceneObject>> doomed;
    // Only roots are asked, so the flag on a child does not save it from a root that goes. Handles
    // are collected first because the hooks may change roots_ or destroy another doomed object.
    for (SceneObject* r : roots_)
        if (!r->survivesSceneChange_) doomed.emplace_back(*r);
    // Taking thousands of roots out of the list one by one would move the
    // rest each time; they are swept out together once their hooks have run.
    unloading_ = true;
    for (auto& h : doomed)
        if (SceneObject* o = h.get()) destroyNow(*o);
    unloading_ = false;
    std::erase_if(roots_, [](SceneObject* r) { return r->destroyed_; });
    // Objects still being built belong to nobody's scene either.
    std::vector<Handle<SceneObject>> loose;
    for (auto& o : objects_)
        if (!o->attached_ && !o->parent_) loose.emplace_back(*o);
    for (auto& h : loose)
        if (SceneObject* o = h.get()) destroyNow(*o);
    // Runs hooks but frees no memory; that is left to the next compactAndFree().
    drainDestroyQueues();
}

void World::compactAndFree() {
    if (!anyDestroyed_) return;
    // This reads each component's flag, so the lists must be swept before the graveyards are
    // emptied.
    auto dead = [](Component* c) { return c->destroyed_; };
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(guiUsers_, dead);
    std::erase_if(startQueue_, dead);
    // Reset before anything is freed, so a destruction made by a destructor sets it again and is
    // picked up by the next call.
    anyDestroyed_ = false;
    // Destructors may destroy again (rare); those go in the next round, into
    // the graveyards, which meanwhile hold an emptied list and take their
    // own room back when nothing came.
    // A nested call (a destructor that shuts the world down) frees its own.
    if (freeing_) {
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        components.clear();
        objects.clear();
        return;
    }
    freeing_ = true;
    freeingObjects_.swap(graveyard_);
    freeingComponents_.swap(componentGraveyard_);
    // Components removed singly are freed before the objects; those still attached are freed with
    // their object.
    freeingComponents_.clear();
    freeingObjects_.clear();
    if (graveyard_.empty()) freeingObjects_.swap(graveyard_);
    if (componentGraveyard_.empty()) freeingComponents_.swap(componentGraveyard_);
    freeing_ = false;
}

}  // namespace engine::detail
