#pragma once
// A scene-wide service component of which the scene holds one. Instance()
// finds it in the scene or makes a bare one; the first instance created keeps
// the place, and a second one is left running but never returned.

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "game/shared/TypeName.h"

namespace Generic {

template <class T>
class GenericSingletonClass : public engine::Component {
  public:
    // The shared instance; never null after the call.
    static T* Instance() {
        if (!instance) instance = engine::Engine::current().findObjectOfType<T>();
        if (!instance) {
            engine::SceneObject& o = engine::Engine::current().createObject(simpleTypeName<T>());
            instance = o.addComponent<T>();
        }
        return instance.get();
    }

    // The creation check; deriving types keep it.
    void awake() final {
        if (!instance) instance = static_cast<T*>(this);
    }

  private:
    // A destroyed instance reads as empty.
    static inline engine::Handle<T> instance;
};

}  // namespace Generic
