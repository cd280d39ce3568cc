#pragma once
// The canvas, the web platform's surface: draws the draw list into the page's
// canvas with WebGL (WebGL 2 where the browser has it, else WebGL 1 with 32-bit
// indices). Every frame uploads the list's vertices and indices once and draws
// each batch with its texture and clip. Textures a scene load made
// (prepareTexture) are uploaded a few a frame ahead of their use, the others
// when first drawn; again only when their revision changes. A prepared texture
// stays on the page while it lives, and its pixels in memory go once uploaded
// (made again if the page loses its context). Web build only.
//
// The canvas's backing store follows its size on the page at the device pixel
// ratio: followPage() (called by the platform before each frame) resizes it
// when the page was resized or rotated.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_system.h"

namespace engine {

class WebGlRenderBackend final : public RenderBackend {
  public:
    // The canvas is found by a CSS selector ("#game").
    explicit WebGlRenderBackend(std::string canvasSelector);
    ~WebGlRenderBackend() override;
    WebGlRenderBackend(const WebGlRenderBackend&) = delete;
    WebGlRenderBackend& operator=(const WebGlRenderBackend&) = delete;

    // False when the canvas is missing or the browser gives no WebGL (logged).
    bool isOpen() const { return open_; }
    const char* name() const override { return "webgl"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const DrawList& frame, Color clear) override;
    void prepareTexture(const std::shared_ptr<const Texture>& texture) override;
    std::size_t heldTextureBytes() const override;

    // Sizes the backing store to the canvas's size on the page times the
    // device pixel ratio; true when the size changed.
    bool followPage();
    // "WebGL 2" or "WebGL 1", for logs.
    std::string apiName() const;

  private:
    struct CachedTexture {
        int id = 0;  // the page's texture slot
        std::uint64_t uid = 0;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::RGBA8;
        std::uint64_t lastUsed = 0;
        // A texture prepared ahead stays while it lives, drawn or not (a
        // bubble shown now and then uploads once); others go when not drawn
        // for a while.
        std::weak_ptr<const Texture> owner;
        bool prepared = false;
    };
    int textureFor(const Texture& t);
    void forgetTextures();

    std::string selector_;
    bool open_ = false;
    int width_ = 1, height_ = 1;
    std::uint64_t frame_ = 0;
    int contextGeneration_ = 0;
    std::unordered_map<const Texture*, CachedTexture> textures_;
    // Prepared textures not uploaded yet, oldest first.
    std::vector<std::weak_ptr<const Texture>> toUpload_;
};

}  // namespace engine
