#pragma once
// The window, the desktop platform's surface: an SDL window and SDL renderer,
// portrait, resizable, sharp on high-density displays (the drawable size in
// pixels is the screen size). Every batch of the draw list is one
// SDL_RenderGeometry call; textures are uploaded once and again only when their
// revision changes (A8 ones expanded to white with their alpha on the way). Its
// input comes through SdlInputBackend, which maps positions with
// pointerSurface().

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/desktop/pointer_surface.h"
#include "engine/render/render_system.h"

namespace engine {

class SdlWindowBackend final : public RenderBackend {
  public:
    struct Options {
        std::string title = "Port Lumen";
        int width = 450, height = 800;  // window size in points (portrait)
        bool vsync = true;
        // The most pixels the drawable may have on either side; less when the
        // renderer says it draws no larger. A window made larger (by the
        // user or a window manager) is brought back to this at once, so that
        // the driver never allocates a backbuffer of that size.
        int maxSide = 8192;
    };
    // Opens the window; when that fails the reason is logged and isOpen()
    // is false (frames are then dropped).
    explicit SdlWindowBackend(Options options);
    SdlWindowBackend();
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    bool isOpen() const;
    const char* name() const override { return "sdl-window"; }
    int width() const override;
    int height() const override;
    void present(const DrawList& frame, Color clear) override;

    // Reads the window's size again, after the input backend saw it change.
    void refreshSize();
    // The most pixels the drawable may have on either side.
    int maxSide() const;
    // The drawable and window sizes, for mapping pointer positions.
    PointerSurface pointerSurface() const;
    // The SDL renderer's name ("opengl", "software", ...), for logs.
    std::string rendererName() const;
    // What the window shows now (straight RGBA); false when it cannot be read.
    bool readPixels(Texture& out) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
