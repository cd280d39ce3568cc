#pragma once
// Components: behaviour attached to a scene object. The engine calls their
// hooks in the order documented in engine.h:
//   awake      once, when the object is first active in the hierarchy
//   onEnable   each time the component becomes enabled on an active object
//   start      once, in the first-frame phase of the frame after it became
//              enabled and active (never in the frame it was created)
//   update / lateUpdate / onGUI   every frame while enabled and active
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, when it is destroyed (only if awake ran)
//   onApplicationPause / onApplicationFocus   when the platform pauses or
//              resumes the game (a minimised window, a hidden browser tab)
//              or it gains or loses focus, while enabled and active
// Per-frame hooks cost nothing for types that do not override them. Override
// hooks as public members: the engine inspects them at compile time.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
struct ComponentType;
namespace detail {
class World;
class RoutineScheduler;
}  // namespace detail

class Component : public Trackable {
  public:
    Component() = default;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* getComponent() const;

    // Runs `routine` at once up to its first wait; it then belongs to this
    // component and ends with it, or when the object becomes inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // The reflected type, or null for types that were never registered.
    const ComponentType* reflectedType() const { return type_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onGUI() {}
    virtual void onApplicationPause(bool paused) { (void)paused; }
    virtual void onApplicationFocus(bool focused) { (void)focused; }

    enum Hook : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kGUI = 4 };
    template <class T>
    static constexpr std::uint8_t hooksOf();

  private:
    friend class SceneObject;
    friend class detail::World;
    friend class detail::RoutineScheduler;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::vector<std::uint32_t> routineSlots_;
    std::uint64_t queuedForStartFrame_ = 0;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not yet
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

template <class T>
constexpr std::uint8_t Component::hooksOf() {
    // An override changes the class named by the member pointer's type.
    std::uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) h |= kGUI;
    return h;
}

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <class T>
T* SceneObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T>() needs a Component type");
    return static_cast<T*>(attach(std::make_unique<T>(), nullptr, Component::hooksOf<T>()));
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace engine
