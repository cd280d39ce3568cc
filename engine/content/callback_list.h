#pragma once
// A callback list: parameterless actions run in the order they were added,
// such as a button's click. Listeners come from code (add) or from content,
// where each names a target object, a component type and a method:
//
//     "onClick": [{"target": "level", "component": "Level_2", "method": "showDialogue"},
//                 {"target": "door", "component": "Door", "method": "Open", "argument": 2}]
//
// A method taking an `Asset<T>` gets its argument as a resource path, loaded
// with the template that holds the listener (and so made ready by the load
// that lists what the template needs); a path that loads nothing is an
// error of the template.
//
// invoke() runs a snapshot: listeners added or removed while it runs take
// effect from the next invoke. Listeners on a destroyed target are skipped.
// Once it has taken the snapshot it no longer reads the list, which may be
// moved or destroyed by a listener meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/reflection.h"

namespace engine {

class CallbackList {
  public:
    using Id = std::uint64_t;
    struct Authored {
        Handle<SceneObject> target;
        const ComponentType* component = nullptr;
        const MethodInfo* method = nullptr;
        MethodArgument argument;
    };

    Id add(std::function<void()> fn);
    void addAuthored(Authored listener);
    // False when no listener has this id.
    bool remove(Id id);
    // Every listener, authored ones included.
    void removeAll();
    void invoke() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Authored> authored() const;

  private:
    struct Entry {
        Id id;
        std::function<void()> fn;
        std::optional<Authored> authored;
    };
    // Shared, so that invoke()'s snapshot copies no listener (a click, a
    // timeline's signal, allocating nothing).
    std::vector<std::shared_ptr<const Entry>> entries_;
    Id nextId_ = 1;
};

template <>
struct FieldTraits<CallbackList> {
    static void read(const Json& v, CallbackList& out, ReadContext& ctx);
    static Json write(const CallbackList& list, WriteContext& ctx);
};

}  // namespace engine
