#pragma once
// The offscreen backend: every frame is drawn by the software rasteriser into
// an RGBA surface in memory, the same pixels on every run. For the headless
// program's screenshots and for tests that look at pixels.

#include <string>

#include "engine/render/render_system.h"
#include "engine/render/software_rasterizer.h"

namespace engine {

class OffscreenRenderBackend final : public RenderBackend {
  public:
    explicit OffscreenRenderBackend(int width = 1080, int height = 1920);
    const char* name() const override { return "offscreen"; }
    int width() const override { return surface_.width; }
    int height() const override { return surface_.height; }
    void present(const DrawList& frame, Color clear) override;

    // The last frame presented (straight RGBA, rows from the top).
    const Texture& surface() const { return surface_; }
    // Writes the last frame as a PNG; false, with an error in the log, on failure.
    bool savePng(const std::string& file) const;
    // Takes effect from the next frame.
    void resize(int width, int height);

  private:
    Texture surface_;
    SoftwareRasterizer rasterizer_;
};

}  // namespace engine
