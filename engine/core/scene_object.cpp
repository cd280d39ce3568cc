/*
 * Hands changes of activity, parent and components to the engine's World, which keeps the object
 * lists and runs the hooks, while the searches here only read the parent and child links.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/detail/world.h"
#include "engine/core/engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::displayText() const {
    return name_ + " (SceneObject)";
}

void SceneObject::setActive(bool active) {
    engine_->world().setActive(*this, active);
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    engine_->world().setParent(*this, parent, worldPositionStays);
}

// Goes down one level per name: "Panel/Button" finds Panel among the children, then Button among
// Panel's. The first child of a given name is taken without going back, so a second Panel is not
// searched. An empty path gives this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

// An object does not count as its own child, so World::setParent() tests for that case separately.
bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const ComponentType* type, std::uint8_t hooks) {
    ENGINE_ASSERT(!destroyed_, "addComponent() on " + displayText() + ", which is already destroyed");
    return engine_->world().attach(*this, std::move(c), type, hooks);
}

}  // namespace engine
