#pragma once
// The window backend (desktop): an SDL window and SDL renderer, portrait,
// resizable, sharp on high-density displays (the drawable size in pixels is
// the screen size). Every batch of the draw list is one SDL_RenderGeometry
// call; textures are uploaded once and again only when their revision
// changes. The window also hands out its input: the app calls pollEvents()
// once per frame and passes the pointer events on to the input system.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/render/render_system.h"

namespace engine {

struct WindowEvents {
    // Mouse buttons and fingers, in drawable pixels from the bottom left.
    std::vector<PointerEvent> pointers;
    bool quit = false;     // the window was closed
    bool resized = false;  // the drawable size changed
    // The last change since the previous poll, if any: keyboard focus
    // gained or lost; minimised or hidden (true), restored or shown (false).
    std::optional<bool> focused;
    std::optional<bool> minimized;
};

class SdlWindowBackend final : public RenderBackend {
public:
    struct Options {
        std::string title = "Port Lumen";
        int width = 450, height = 800;  // window size in points (portrait)
        bool vsync = true;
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

    // The window's events since the last call.
    WindowEvents pollEvents();
    // The SDL renderer's name ("opengl", "software", ...), for logs.
    std::string rendererName() const;
    // What the window shows now (straight RGBA); false when it cannot be read.
    bool readPixels(Texture& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
