#pragma once
// Signal bindings: what a timeline's markers call. A SignalReceiver sits on the
// same object as the TimelinePlayer; when playback passes a marker, the player
// runs, on every receiver of its object, the actions of each binding of the
// marker's signal, in their listed order. Authored in templates:
//
//     {"type": "SignalReceiver", "fields": {"bindings": [
//         {"signal": "showDialogue",
//          "actions": [{"target": "level", "component": "Level_2", "method": "showDialogue"}]},
//         {"signal": "slowTime",
//          "actions": [{"target": "level", "component": "Level_2", "method": "slowTime"}]}]}}
//
// A signal without a binding does nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/core/component.h"

namespace engine {

struct SignalBinding {
    std::string signal;
    CallbackList actions;
};

class SignalReceiver : public Component {
  public:
    // Authored; run in this order.
    std::vector<SignalBinding> bindings;

    // Adds `action` to the signal's first binding, or to a new binding at the end.
    CallbackList::Id add(std::string_view signal, std::function<void()> action);
    // Runs the actions of every binding of `signal`, in their listed order.
    // Bindings added while it runs take part from the next call.
    void receive(std::string_view signal) const;
};

}  // namespace engine
