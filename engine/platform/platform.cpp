/*
 * Holds what the platforms share: handing their pieces to the engine, turning mouse events into
 * touches, and reporting state changes. The optional make functions return null by default, which
 * attach() takes as keeping the engine's own piece. poll() wraps the subclass's readEvents(),
 * which may call setState() and so reach the listener in the middle of a poll.
 */
#include "engine/platform/platform.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/mouse_as_touch.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"

namespace engine {

Platform::~Platform() = default;

std::unique_ptr<PreferenceBackend> Platform::makeStorage() {
    return nullptr;
}
std::unique_ptr<AudioBackend> Platform::makeAudio() {
    return nullptr;
}
std::unique_ptr<Haptics> Platform::makeHaptics() {
    return nullptr;
}
std::unique_ptr<Reachability> Platform::makeReachability() {
    return nullptr;
}

bool Platform::attach(Engine& engine, const SurfaceRequest& request) {
    // Made before anything is handed over, so a failure leaves the engine and engine_ untouched.
    std::unique_ptr<RenderBackend> surface = makeSurface(request);
    if (!surface) return false;
    engine_ = &engine;
    engine.system<RenderSystem>().setBackend(std::move(surface));
    if (auto audio = makeAudio()) engine.system<AudioSystem>().setBackend(std::move(audio));
    // Only what the platform has replaces the engine's own, so that a
    // program's layers over those (reporting, recording) stay.
    if (auto haptics = makeHaptics()) Services::of(engine).use(std::move(haptics));
    if (auto reachability = makeReachability()) Services::of(engine).use(std::move(reachability));
    return true;
}

void Platform::poll(std::vector<PointerEvent>& pointers) {
    // Events already in the list are left alone: with two there, conversion starts at index 2.
    const std::size_t first = pointers.size();
    readEvents(pointers);
    for (std::size_t i = first; i < pointers.size(); ++i) pointers[i] = mouseAsTouch(pointers[i]);
}

bool Platform::saveScreen(const std::string& file) {
    if (!toldNoScreen_)
        Log::error(std::string("The ") + name() + " platform cannot read its screen, so " + file +
                   " and any later screenshot are not written.");
    toldNoScreen_ = true;
    return false;
}

void Platform::setState(const PlatformState& state) {
    const bool changed = state.focused != state_.focused || state.hidden != state_.hidden || state.quit != state_.quit;
    // Stored before the listener runs, because the listener reads the new values back through
    // state().
    state_ = state;
    if (changed && listener_) listener_();
}

}  // namespace engine
