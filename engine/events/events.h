#pragma once
// Game events: the notable moments of a run (a level started, a bubble shown,
// a choice picked, a sound started), reported where they happen and heard by
// listeners such as the program's trace file, its terminal story, the
// explorer or a test. An event is a kind and named fields, kept in the order
// given; the hub stamps the frame and the scaled game time. Main thread only.
//
//     engine::Events::report("choice_picked", {{"index", 1}, {"text", "Ask Ana"}});
//
//     auto& hub = engine.system<engine::EventHub>();
//     auto id = hub.addListener([](const engine::GameEvent& e) { ... });
//     hub.removeListener(id);
//
// Reporting while no hub exists or nobody listens does nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

// A JSON object whose keys keep the order in which they were written.
using EventFields = nlohmann::ordered_json;

struct GameEvent {
    std::string kind;         // "bubble", "sound", ... (lower case, underscores)
    std::uint64_t frame = 0;  // the frame it happened in; 0 before the first
    double time = 0;          // scaled game time, seconds
    EventFields fields;       // an object

    // {"frame":..,"time":..,"event":kind, then the fields}: one line of a trace.
    // The time is rounded to the millisecond.
    std::string jsonLine() const;
};

class EventHub final : public EngineSystem {
  public:
    explicit EventHub(Engine& engine);

    using ListenerId = std::uint64_t;
    // Listeners hear events in the order they were added. One added while an
    // event is being told hears the next one; one removed then hears no more.
    ListenerId addListener(std::function<void(const GameEvent&)> listener);
    void removeListener(ListenerId id);
    bool hasListeners() const;

    void report(std::string kind, EventFields fields);

    void step() override {}

  private:
    struct Entry {
        ListenerId id;
        std::function<void(const GameEvent&)> listener;  // empty once removed
    };
    Engine& engine_;
    std::vector<Entry> listeners_;
    ListenerId next_ = 1;
    int telling_ = 0;  // depth of report() calls under way
};

class Events {
  public:
    // Tells the current engine's listeners; fields must be a JSON object.
    static void report(std::string kind, EventFields fields = EventFields::object());
    // Whether anyone would hear a report now: lets a caller skip building
    // costly fields.
    static bool listening();
};

}  // namespace engine
