#include "engine/render/null_backend.h"

#include <algorithm>

namespace engine {

NullRenderBackend::NullRenderBackend(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void NullRenderBackend::present(const DrawList&, Color) { ++frames_; }

void NullRenderBackend::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
