#pragma once
// How SDL's coordinates map to the window's drawable pixels: the window
// backend says (SdlWindowBackend::pointerSurface), the input backend maps
// with it (SdlInputBackend::poll).

namespace engine {

struct PointerSurface {
    int drawWidth = 0, drawHeight = 0;    // pixels
    int pointWidth = 0, pointHeight = 0;  // window points, the mouse's unit
};

}  // namespace engine
