#pragma once
// A component that writes every hook it receives, with the frame number, into
// a shared list: "label:hook@frame".

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace testsupport {

class HookRecorder : public engine::Component {
  public:
    // Read by the constructor, so that awake and onEnable, which run inside
    // addComponent on an active object, are recorded too.
    static inline std::vector<std::string>* nextEvents = nullptr;
    static inline std::string nextLabel = "c";

    HookRecorder() : events(nextEvents), label(nextLabel) {}

    std::vector<std::string>* events;
    std::string label;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& what) {
        if (events) events->push_back(label + ":" + what + "@" + std::to_string(engine().time().frameCount));
    }
};

inline HookRecorder& addRecorder(engine::SceneObject& o, std::vector<std::string>& events, const std::string& label) {
    HookRecorder::nextEvents = &events;
    HookRecorder::nextLabel = label;
    auto* r = o.addComponent<HookRecorder>();
    HookRecorder::nextEvents = nullptr;
    return *r;
}

}  // namespace testsupport
