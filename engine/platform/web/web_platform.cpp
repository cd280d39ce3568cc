/*
 * Makes the web platform's pieces from the options and turns browser events into platform state.
 * The make methods hand each piece to the caller but keep plain pointers to storage, surface and
 * sound, so the surface must outlive the calls to readEvents(), which uses it. The pointer input
 * stays here and exists only after makeSurface() succeeds. Page events arrive through the free
 * functions below, which get the platform back from the pointer registered in the constructor.
 */
#include "engine/platform/web/web_platform.h"

#include <emscripten/html5.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/web/local_storage_preferences.h"
#include "engine/platform/web/web_audio_backend.h"
#include "engine/platform/web/web_gl_backend.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/platform/web/web_pointer_input.h"
#include "engine/platform/web/web_reachability.h"

namespace engine {

namespace {

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* platform) {
    static_cast<WebPlatform*>(platform)->pageHidden(e->hidden != 0);
    return EM_FALSE;
}

// Serves both focus and blur; the event type tells them apart.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* platform) {
    static_cast<WebPlatform*>(platform)->pageFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

const char* onUnload(int, const void*, void* platform) {
    static_cast<WebPlatform*>(platform)->pageUnloading();
    return nullptr;  // no "leave this page?" question
}

}  // namespace

WebPlatform::WebPlatform(Options options) : options_(std::move(options)) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &onFocus);
    emscripten_set_beforeunload_callback(this, &onUnload);
}

// The browser holds a bare pointer to this object, so the callbacks are taken off before it goes.
WebPlatform::~WebPlatform() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_beforeunload_callback(nullptr, nullptr);
}

std::unique_ptr<PreferenceBackend> WebPlatform::makeStorage() {
    auto storage = std::make_unique<LocalStoragePreferenceBackend>(options_.storageKey, options_.onStorageProblem);
    storage_ = storage.get();
    return storage;
}

std::unique_ptr<RenderBackend> WebPlatform::makeSurface(const SurfaceRequest& request) {
    (void)request;  // the canvas has the page's size
    auto surface = std::make_unique<WebGlRenderBackend>(options_.canvas);
    // Returning here leaves surface_ and input_ null, and readEvents() then does nothing.
    if (!surface->isOpen()) return nullptr;
    Log::info("Drawing with " + surface->apiName() + " at " + std::to_string(surface->width()) + "x" +
              std::to_string(surface->height()));
    surface_ = surface.get();
    input_ = std::make_unique<WebPointerInput>(options_.canvas);
    return surface;
}

std::unique_ptr<AudioBackend> WebPlatform::makeAudio() {
    auto audio = std::make_unique<WebAudioBackend>();
    audio_ = audio.get();
    return audio;
}

std::unique_ptr<Haptics> WebPlatform::makeHaptics() {
    return std::make_unique<WebHaptics>();
}

std::unique_ptr<Reachability> WebPlatform::makeReachability() {
    return std::make_unique<WebReachability>();
}

void WebPlatform::readEvents(std::vector<PointerEvent>& pointers) {
    if (surface_) surface_->followPage();
    if (!input_) return;
    std::vector<PointerEvent> events = input_->poll();
    pointers.insert(pointers.end(), events.begin(), events.end());
}

void WebPlatform::pageHidden(bool hidden) {
    // A repeated event with the same value changes nothing.
    if (hidden == state().hidden) return;
    // Nothing stays pressed while out of sight: its release would not come.
    if (hidden && input_) input_->cancelHeld();
    // Changes a copy of the whole state, so the focus flag is carried over; pageFocused() keeps
    // the hidden flag likewise.
    PlatformState s = state();
    s.hidden = hidden;
    setState(s);
}

void WebPlatform::pageFocused(bool focused) {
    PlatformState s = state();
    s.focused = focused;
    setState(s);
}

void WebPlatform::pageUnloading() {
    // A phone may end the page without another frame.
    if (Engine* e = engine()) e->preferences().save();
}

}  // namespace engine
