#pragma once
// An event of the gesture detector: a list of component methods to call.
//
//     touch->OnClick.add<&MiniGame::onTap>(this);
//     touch->OnClick.remove<&MiniGame::onTap>(this);
//
// Adding appends; removing takes away the most recent subscription of that
// method on that component, and does nothing when there is none, so a method
// added twice runs twice and needs two removals. Raising runs the handlers in
// the order they were added, on the list as it stood when the event was
// raised: a handler that adds or removes affects the next raise. A
// subscriber that has been destroyed is never called.

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class TouchScript;

template <class... Args>
class GestureEvent {
  public:
    template <auto Method, class T>
    void add(T* subscriber) {
        entries_.push_back({engine::Handle<engine::Component>(subscriber), &call<Method, T>});
    }

    template <auto Method, class T>
    void remove(T* subscriber) {
        const engine::Component* who = subscriber;
        auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                               [&](const Entry& e) { return e.subscriber.get() == who && e.fn == &call<Method, T>; });
        if (it != entries_.rend()) entries_.erase(std::next(it).base());
    }

    // Living subscribers.
    bool hasSubscribers() const {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.subscriber); });
    }

  private:
    friend class TouchScript;
    using Fn = void (*)(engine::Component&, Args...);
    struct Entry {
        engine::Handle<engine::Component> subscriber;
        Fn fn = nullptr;
    };

    template <auto Method, class T>
    static void call(engine::Component& c, Args... args) {
        (static_cast<T&>(c).*Method)(args...);
    }

    void raise(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !e.subscriber; });
        if (entries_.empty()) return;
        // The subscribers as they are now, on the stack while they are few:
        // a drag raises every frame and should allocate nothing.
        constexpr std::size_t kFew = 8;
        if (entries_.size() <= kFew) {
            std::array<Entry, kFew> few{};
            const std::size_t n = entries_.size();
            std::copy(entries_.begin(), entries_.end(), few.begin());
            for (std::size_t i = 0; i < n; ++i)
                if (engine::Component* c = few[i].subscriber.get()) few[i].fn(*c, args...);
            return;
        }
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (engine::Component* c = e.subscriber.get()) e.fn(*c, args...);
    }
    void clear() { entries_.clear(); }

    std::vector<Entry> entries_;
};
