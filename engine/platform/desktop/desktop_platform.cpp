/*
 * Joins the SDL window, input and sound pieces into one platform. makeSurface hands the window to
 * its caller and keeps a plain pointer to it, next to a new input backend; until then readEvents
 * returns at once and saveScreen reports failure. Each readEvents polls SDL with the window's
 * present sizes, folds the window changes into the platform state and appends the pointer events.
 */
#include "engine/platform/desktop/desktop_platform.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/desktop/sdl_audio_backend.h"
#include "engine/platform/desktop/sdl_input_backend.h"
#include "engine/platform/environment_locale.h"
#include "engine/render/image_file.h"

namespace engine {

DesktopPlatform::DesktopPlatform(SdlWindowBackend::Options window) : windowOptions_(std::move(window)) {}
DesktopPlatform::DesktopPlatform() : DesktopPlatform(SdlWindowBackend::Options{}) {}
DesktopPlatform::~DesktopPlatform() = default;

std::string DesktopPlatform::locale() const {
    return environmentLocale();
}

std::unique_ptr<RenderBackend> DesktopPlatform::makeSurface(const SurfaceRequest& request) {
    SdlWindowBackend::Options options = windowOptions_;
    if (!request.notice.empty()) options.title += " - " + request.notice;
    // Screenshots need the frames, not the pace: as fast as it draws.
    if (request.readable) options.vsync = false;
    auto window = std::make_unique<SdlWindowBackend>(options);
    if (!window->isOpen()) return nullptr;
    // A window that did not open is destroyed by the return above, so this never points at one.
    window_ = window.get();
    input_ = std::make_unique<SdlInputBackend>();
    return window;
}

std::unique_ptr<AudioBackend> DesktopPlatform::makeAudio() {
    return std::make_unique<SdlAudioBackend>();
}

void DesktopPlatform::readEvents(std::vector<PointerEvent>& pointers) {
    if (!window_ || !input_) return;
    WindowEvents events = input_->poll(window_->pointerSurface());
    // poll stops at a resize, so the events still queued are mapped with the sizes read here.
    if (events.resized) window_->refreshSize();
    PlatformState s = state();
    // Only what changed is written: without a focus or minimise event the earlier state stands.
    if (events.quit) s.quit = true;
    if (events.focused) s.focused = *events.focused;
    if (events.minimized) s.hidden = *events.minimized;
    setState(s);
    pointers.insert(pointers.end(), events.pointers.begin(), events.pointers.end());
}

void DesktopPlatform::idle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool DesktopPlatform::saveScreen(const std::string& file) {
    Texture pixels;
    if (!window_ || !window_->readPixels(pixels)) return false;
    return savePng(pixels, file);
}

}  // namespace engine
