/*
 * Turns one platform poll into at most one engine step, and keeps the engine's focus and pause in
 * line with the platform's state. That state arrives by two routes, the listener set in the
 * constructor and the direct call in each pass, and both end in applyState(). Once ended_ is set
 * nothing here clears it, so later passes return false at once.
 */
#include "engine/platform/frame_loop.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"

namespace engine {

void FrameLoop::configure(EngineConfig& config, Platform& platform, bool fixedClock) {
    if (fixedClock || platform.fixedClock())
        config.clock = std::make_unique<FixedClock>(1.0 / 60.0);
    else
        config.clock = std::make_unique<WallClock>();
    if (!config.preferences) config.preferences = platform.makeStorage();
}

FrameLoop::FrameLoop(Engine& engine, Platform& platform, Options options)
    : engine_(engine), platform_(platform), options_(options) {
    platform_.setStateListener([this] { applyState(); });
}

FrameLoop::FrameLoop(Engine& engine, Platform& platform) : FrameLoop(engine, platform, Options{}) {}

FrameLoop::~FrameLoop() {
    platform_.setStateListener({});
}

void FrameLoop::add(Tool& tool) {
    tools_.push_back(&tool);
}

void FrameLoop::applyState() {
    const PlatformState& s = platform_.state();
    if (s.quit) {
        ended_ = true;
        return;
    }
    engine_.setApplicationFocused(s.focused);
    // Out of sight, or out of focus where that counts, the game stands still and is quiet.
    engine_.setApplicationPaused(s.hidden || (!s.focused && platform_.pausesWhenUnfocused()));
}

bool FrameLoop::runOnce() {
    if (ended_) return false;
    if (options_.frames > 0 && frames_ >= options_.frames) {
        ended_ = true;
        return false;
    }
    for (Tool* t : tools_) t->passBegins();
    pointers_.clear();
    platform_.poll(pointers_);
    // Needed even without a change: setState() tells the listener only of changes, so the first
    // pass gives the engine its starting state here.
    applyState();
    if (ended_) return false;
    if (engine_.applicationPaused()) {
        platform_.idle();
        return true;
    }
    if (options_.platformPointers && !pointers_.empty()) {
        InputSystem& input = engine_.system<InputSystem>();
        for (const PointerEvent& p : pointers_) input.feed(p);
    }
    const long frame = frames_ + 1;
    for (Tool* t : tools_)
        if (!t->beforeStep(frame)) {
            // Tools that already ran beforeStep() for this frame get no afterStep() for it, and
            // the frame is not counted.
            ended_ = true;
            return false;
        }
    engine_.step();
    frames_ = frame;
    for (auto t = tools_.rbegin(); t != tools_.rend(); ++t)
        if (!(*t)->afterStep(frame)) {
            ended_ = true;
            return false;
        }
    return true;
}

void FrameLoop::run() {
    while (runOnce()) {
    }
}

}  // namespace engine
