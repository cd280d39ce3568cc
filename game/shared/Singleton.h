#pragma once
// A persistent singleton base, kept for the toolkit: a lock around finding or
// making the instance, a made instance that survives scene changes, and a
// guard against making one again once any instance has been destroyed (as
// happens when the application quits).

#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/shared/TypeName.h"

template <class T>
class Singleton : public engine::Component {
  public:
    // The shared instance, or null once the application is quitting.
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::warning("[Singleton] Instance '" + fullTypeName<T>() +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(_lock);
        if (!_instance) {
            engine::Engine& e = engine::Engine::current();
            _instance = e.findObjectOfType<T>();
            if (e.findObjectsOfType<T>().size() > 1) {
                engine::Log::error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return _instance.get();
            }
            if (!_instance) {
                engine::SceneObject& o = e.createObject("(singleton) " + fullTypeName<T>());
                _instance = o.addComponent<T>();
                e.keepOnSceneChange(o);
                engine::Log::info("[Singleton] An instance of " + fullTypeName<T>() + " is needed in the scene, so '" +
                                  o.displayText() + "' was created and will persist across scene loads.");
            }
        }
        return _instance.get();
    }

    void onDestroy() override { applicationIsQuitting = true; }

  private:
    static inline engine::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
