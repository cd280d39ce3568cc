#pragma once
// Scene objects: a name, a tag, an active flag, a transform, components and
// children. Objects are made by Engine::createObject or by instantiating a
// template, and owned by the engine until destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Engine;
struct ComponentType;
namespace detail {
class World;
// One address per type: the key of getComponent's lookups.
template <class T>
inline constexpr char kTypeKey = 0;
}  // namespace detail

class SceneObject : public Trackable {
  public:
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = tag; }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // "Name (SceneObject)", as messages show an object.
    std::string displayText() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Components are enabled or disabled at once; awake runs on first activation.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    // Moves the object under `parent` (null: to the root). With
    // worldPositionStays the world placement is kept, otherwise the local one.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A descendant by relative path ("Panel/Button"), active or not.
    SceneObject* findChild(std::string_view path) const;
    bool isChildOf(const SceneObject& ancestor) const;

    template <class T>
    T* addComponent();
    // Adds a component by its reflected type.
    Component* addComponent(const ComponentType& type);

    // The first component of type T (or derived from it), or null. The
    // answer is remembered until the object's components change, so asking
    // every frame costs no type search.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Searches this object and then its descendants depth-first; inactive
    // objects are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so that callers can
    // keep what they found among the components until then.
    std::uint32_t componentsRevision() const { return componentsRevision_; }

    Engine& engine() const { return *engine_; }
    // Destroy() was called; the object goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class detail::World;
    friend class Transform;
    friend class Engine;
    SceneObject(Engine& engine, std::string name);
    Component* attach(std::unique_ptr<Component> c, const ComponentType* type, std::uint8_t hooks);
    // Called whenever components_ changes.
    void componentsChanged() {
        lookups_.clear();
        ++componentsRevision_;
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{this};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const void* type;  // &detail::kTypeKey<T>
        void* found;       // the T*, or null
    };
    mutable std::vector<Lookup> lookups_;  // getComponent's answers so far
    std::uint32_t componentsRevision_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool attached_ = false;  // false while a template is still being built
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool survivesSceneChange_ = false;
    std::size_t worldIndex_ = 0;  // position in the world's list of owned objects
};

template <class T>
T* SceneObject::getComponent() const {
    const void* key = &detail::kTypeKey<T>;
    for (const Lookup& l : lookups_)
        if (l.type == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            break;
        }
    lookups_.push_back({key, const_cast<std::remove_const_t<T>*>(found)});
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* c : children_)
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](const SceneObject& o, auto& self) -> void {
        if (!includeInactive && !o.activeInHierarchy_ && o.attached_) return;
        for (const auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* ch : o.children_) self(*ch, self);
    };
    visit(*this, visit);
    return out;
}

}  // namespace engine

#include "engine/core/component.h"
