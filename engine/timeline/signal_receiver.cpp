#include "engine/timeline/signal_receiver.h"

#include "engine/content/reflection.h"

namespace engine {

ENGINE_REFLECT_RECORD(SignalBinding) {
    type.field("signal", &SignalBinding::signal);
    type.field("actions", &SignalBinding::actions);
}

ENGINE_REFLECT_COMPONENT(SignalReceiver) {
    type.field("bindings", &SignalReceiver::bindings);
}

CallbackList::Id SignalReceiver::add(std::string_view signal, std::function<void()> action) {
    for (auto& b : bindings)
        if (b.signal == signal) return b.actions.add(std::move(action));
    bindings.push_back({std::string(signal), {}});
    return bindings.back().actions.add(std::move(action));
}

void SignalReceiver::receive(std::string_view signal) const {
    // An action may add bindings, moving the lists: invoke() reads its list
    // only before it runs the first action.
    std::size_t count = bindings.size();
    for (std::size_t i = 0; i < count && i < bindings.size(); ++i) {
        if (bindings[i].signal != signal) continue;
        bindings[i].actions.invoke();
    }
}

}  // namespace engine
