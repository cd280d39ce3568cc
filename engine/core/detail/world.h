#pragma once
// Internal: owns the scene objects of one engine, runs the component hooks and
// applies deferred destruction. Nothing is freed while a phase walks a list.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class Component;
class Engine;
class SceneObject;
struct ComponentType;
}  // namespace engine

namespace engine::detail {

class World {
  public:
    // Room for a few delayed destructions (a sound's player let go when its
    // clip ends), so that the first of them in play allocates nothing.
    explicit World(Engine& engine) : engine_(engine) { delayed_.reserve(16); }
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // An object at the root or under `parent`. A detached object (for
    // templates being built) is inactive and runs no hooks until attachTree.
    SceneObject& create(std::string_view name, SceneObject* parent, bool attached = true);
    // Puts a finished detached tree under `parent` (or the root), keeping its
    // local placement, and activates it: awake and onEnable run now.
    void attachTree(SceneObject& root, SceneObject* parent);
    Component* attach(SceneObject& object, std::unique_ptr<Component> component, const ComponentType* type,
                      std::uint8_t hooks);

    void setActive(SceneObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void setParent(SceneObject& object, SceneObject* parent, bool worldPositionStays);

    void requestDestroy(SceneObject& object, double delay);
    void requestDestroy(Component& component, double delay);

    void runStart();
    void runUpdate();
    void runLateUpdate();
    void runGUI();
    // Due delayed destructions, then everything destroyed this frame.
    void endOfFrame();
    // Frees a detached tree that never became active; no hooks run.
    void discard(SceneObject& root) { destroyNow(root); }
    // Destroys every object, kept ones included, running their hooks.
    void shutdown();
    // Scene change: every root object not kept is destroyed now.
    void destroySceneObjects();

    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

  private:
    void propagateActive(SceneObject& object, bool active);
    void refreshLive(Component& c);
    void awaken(Component& c);
    void teardown(SceneObject& object);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void unlink(SceneObject& object);
    void release(SceneObject& object);
    void drainDestroyQueues();
    void compactAndFree();
    bool parentActive(const SceneObject& object) const;
    template <class Fn>
    void runList(std::vector<Component*>& list, Fn&& call);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> guiUsers_;
    std::vector<Component*> startQueue_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    struct Delayed {
        Handle<SceneObject> object;
        Handle<Component> component;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // Kept room for drainDestroyQueues() and compactAndFree().
    std::vector<Handle<SceneObject>> drainingObjects_;
    std::vector<Handle<Component>> drainingComponents_;
    std::vector<std::unique_ptr<SceneObject>> freeingObjects_;
    std::vector<std::unique_ptr<Component>> freeingComponents_;
    bool draining_ = false;
    bool freeing_ = false;
    bool anyDestroyed_ = false;
    bool unloading_ = false;  // destroySceneObjects: roots are dropped from the list at once
};

}  // namespace engine::detail
