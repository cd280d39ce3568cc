/*
 * Picks one of two surfaces by whether the screen must be readable, and keeps a plain pointer to
 * the readable one so that saveScreen() can reach it after ownership has passed to the caller.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/platform/environment_locale.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_backend.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Options options) : options_(options) {}
HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

std::string HeadlessPlatform::locale() const {
    return environmentLocale();
}

std::unique_ptr<RenderBackend> HeadlessPlatform::makeSurface(const SurfaceRequest& request) {
    // Each side falls back alone: a request of 500 by 0 gives 500 by 1920 with the default
    // options.
    const int width = request.width > 0 ? request.width : options_.width;
    const int height = request.height > 0 ? request.height : options_.height;
    if (request.readable) {
        auto offscreen = std::make_unique<OffscreenRenderBackend>(width, height);
        offscreen_ = offscreen.get();
        return offscreen;
    }
    auto null = std::make_unique<NullRenderBackend>(width, height);
    null->holdTextures(options_.holdTextures);
    return null;
}

bool HeadlessPlatform::saveScreen(const std::string& file) {
    if (!offscreen_) return Platform::saveScreen(file);
    return offscreen_->savePng(file);
}

}  // namespace engine
