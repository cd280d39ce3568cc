#include "engine/events/events.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"

namespace engine {

std::string GameEvent::jsonLine() const {
    EventFields line = EventFields::object();
    line["frame"] = frame;
    line["time"] = std::round(time * 1000.0) / 1000.0;
    line["event"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Replacement characters instead of an exception for text that is not UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

EventHub::EventHub(Engine& engine) : EngineSystem(FramePhase::EndOfFrame), engine_(engine) {}

EventHub::ListenerId EventHub::addListener(std::function<void(const GameEvent&)> listener) {
    ENGINE_ASSERT(listener != nullptr, "EventHub::addListener() needs a function");
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
}

void EventHub::removeListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) return;
    // While an event is being told the list is walked: leave the slot, emptied.
    if (telling_ > 0)
        it->listener = nullptr;
    else
        listeners_.erase(it);
}

bool EventHub::hasListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.listener != nullptr; });
}

void EventHub::report(std::string kind, EventFields fields) {
    ENGINE_ASSERT(fields.is_object(), "Events::report() takes the fields as a JSON object: {{\"key\", value}, ...}");
    if (listeners_.empty()) return;
    GameEvent event{std::move(kind), engine_.time().frameCount, engine_.time().time, std::move(fields)};
    ++telling_;
    // Index loop up to the count at the start: a listener may add another.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!listeners_[i].listener) continue;
        auto call = listeners_[i].listener;  // a copy: the listener may remove itself
        call(event);
    }
    if (--telling_ == 0)
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.listener; }),
            listeners_.end());
}

void Events::report(std::string kind, EventFields fields) {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    if (EventHub* hub = e->findSystem<EventHub>()) hub->report(std::move(kind), std::move(fields));
}

bool Events::listening() {
    Engine* e = Engine::currentOrNull();
    EventHub* hub = e ? e->findSystem<EventHub>() : nullptr;
    return hub && hub->hasListeners();
}

}  // namespace engine
