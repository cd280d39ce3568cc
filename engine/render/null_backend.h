#pragma once
// The null backend: draws nothing, at a fixed size (portrait 1080 x 1920
// unless told otherwise). Tests and the headless program without screenshots
// use it; frames are still built, so their draw lists can be inspected.
//
// With holdTextures(true) it stands for a device that keeps the textures a
// load hands it, as a GPU does (the headless program, so that its memory is
// a phone's): their pixels in memory go once handed over, when they can be
// made again (letPixelsGo), and heldTextureBytes() counts them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_system.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
  public:
    explicit NullRenderBackend(int width = 1080, int height = 1920);
    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const DrawList& frame, Color clear) override;
    void prepareTexture(const std::shared_ptr<const Texture>& texture) override;
    std::size_t heldTextureBytes() const override;
    void holdTextures(bool hold) { holds_ = hold; }

    void resize(int width, int height);
    std::uint64_t framesPresented() const { return frames_; }

  private:
    int width_, height_;
    std::uint64_t frames_ = 0;
    bool holds_ = false;
    struct Held {
        std::weak_ptr<const Texture> texture;
        std::size_t bytes;
    };
    std::vector<Held> held_;
};

}  // namespace engine
