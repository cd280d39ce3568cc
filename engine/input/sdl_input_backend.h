#pragma once
// Input from SDL (desktop): drains SDL's event queue once per frame and feeds
// the input system with pointer events, the first step of a tap's road
// (SDL event -> poll() -> InputSystem::feed -> the next input phase).
//
// Mouse buttons and fingers become PointerEvents in drawable pixels from the
// bottom left; the mouse events SDL makes up from fingers, and the finger
// events it makes up from the mouse, are left out. When the window loses the
// focus, whatever is held is cancelled, as its release would never come.
// Ctrl with the left button is two fingers (MousePinch), for trying pinches.
// Closing and resizing are returned for the window to act on.

#include <cstdint>
#include <vector>

#include "engine/input/mouse_pinch.h"
#include "engine/input/pointer_event.h"

namespace engine {

class InputSystem;

// How SDL's coordinates map to drawable pixels.
struct PointerSurface {
    int drawWidth = 0, drawHeight = 0;    // pixels
    int pointWidth = 0, pointHeight = 0;  // window points, the mouse's unit
};

class SdlInputBackend {
public:
    struct WindowChanges {
        bool quit = false;     // the window was closed
        bool resized = false;  // its size changed: refresh the surface and poll again
    };

    // Starts SDL's event subsystem (a window may have started it already).
    explicit SdlInputBackend(InputSystem& input);
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Reads the queue up to its end, or up to a resize: the events after it
    // need the new surface, so they wait for the next call.
    WindowChanges poll(const PointerSurface& surface);

private:
    InputSystem& input_;
    bool started_ = false;
    std::vector<std::uint8_t> heldButtons_;  // PointerEvent ids of the mouse
    std::vector<std::int64_t> heldFingers_;
    MousePinch pinch_;
    std::vector<PointerEvent> pinched_;  // what one event became, reused
};

}  // namespace engine
