#pragma once
// A small window on SDL's offscreen video driver with its software renderer,
// the same pixels everywhere and no display needed.

#include <cstdlib>

#include "engine/platform/desktop/sdl_window_backend.h"

namespace desktoptest {

// Points SDL at the offscreen driver; the window options of a 90 x 160 window.
inline engine::SdlWindowBackend::Options offscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::SdlWindowBackend::Options o;
    o.width = 90;
    o.height = 160;
    o.vsync = false;
    return o;
}

}  // namespace desktoptest
