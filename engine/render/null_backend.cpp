/*
 * Counts frames without drawing them and, while holding is on, tallies the textures handed to it.
 * The tally uses weak references, so it never keeps a texture alive.
 */
#include "engine/render/null_backend.h"

#include <algorithm>

namespace engine {

NullRenderBackend::NullRenderBackend(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void NullRenderBackend::present(const DrawList&, Color) {
    ++frames_;
}

void NullRenderBackend::prepareTexture(const std::shared_ptr<const Texture>& texture) {
    if (!holds_ || !texture) return;
    // Dropping dead entries here keeps the list from growing as textures come and go.
    std::erase_if(held_, [](const Held& h) { return h.texture.expired(); });
    // A texture handed over twice counts once.
    for (const Held& h : held_)
        if (h.texture.lock() == texture) return;
    if (!letPixelsGo(*texture)) return;  // one that cannot be made again stays in memory
    held_.push_back({texture, texture->byteCount()});
}

std::size_t NullRenderBackend::heldTextureBytes() const {
    std::size_t bytes = 0;
    for (const Held& h : held_)
        if (!h.texture.expired()) bytes += h.bytes;
    return bytes;
}

void NullRenderBackend::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
