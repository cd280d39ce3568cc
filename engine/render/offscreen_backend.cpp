/*
 * Keeps one surface that present draws into and savePng writes out. Resizing replaces it with
 * opaque black, so the previous frame is gone at once.
 */
#include "engine/render/offscreen_backend.h"

#include <algorithm>

#include "engine/render/image_file.h"

namespace engine {

OffscreenRenderBackend::OffscreenRenderBackend(int width, int height) {
    surface_ = Texture::filled(std::max(width, 1), std::max(height, 1), {0, 0, 0, 1});
}

void OffscreenRenderBackend::present(const DrawList& frame, Color clear) {
    rasterizer_.draw(frame, clear, surface_);
}

bool OffscreenRenderBackend::savePng(const std::string& file) const {
    // Qualified, since plain savePng would find this one-argument member.
    return engine::savePng(surface_, file);
}

void OffscreenRenderBackend::resize(int width, int height) {
    surface_ = Texture::filled(std::max(width, 1), std::max(height, 1), {0, 0, 0, 1});
}

}  // namespace engine
