#pragma once
// The null backend: draws nothing, at a fixed size (portrait 1080 x 1920
// unless told otherwise). Tests and the headless program without screenshots
// use it; frames are still built, so their draw lists can be inspected.

#include <cstdint>

#include "engine/render/render_system.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(int width = 1080, int height = 1920);
    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const DrawList& frame, Color clear) override;

    void resize(int width, int height);
    std::uint64_t framesPresented() const { return frames_; }

private:
    int width_, height_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
