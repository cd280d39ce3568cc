#pragma once
// Input from SDL, the desktop platform's input piece: drains SDL's event
// queue once per frame, the first step of a tap's road (SDL event ->
// SdlInputBackend::poll -> DesktopPlatform -> FrameLoop, which feeds
// InputSystem::feed -> the next input phase).
//
// Mouse buttons and fingers become PointerEvents in drawable pixels from the
// bottom left; the mouse events SDL makes up from fingers, and the finger
// events it makes up from the mouse, are left out. Ctrl with the left button
// is two fingers (MousePinch), for trying pinches. When the window loses the
// focus, whatever is held is cancelled, as its release would never come.
// Closing, resizing, focus and minimising are returned for the platform.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/platform/desktop/mouse_pinch.h"
#include "engine/platform/desktop/pointer_surface.h"

namespace engine {

struct WindowEvents {
    std::vector<PointerEvent> pointers;
    bool quit = false;     // the window was closed
    bool resized = false;  // its size changed: refresh the surface before the next poll
    // The last change since the previous poll, if any: keyboard focus
    // gained or lost; minimised or hidden (true), restored or shown (false).
    std::optional<bool> focused;
    std::optional<bool> minimized;
};

class SdlInputBackend {
  public:
    // Starts SDL's event subsystem (a window may have started it already).
    SdlInputBackend();
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Reads the queue up to its end, or up to a resize: the events after it
    // need the new surface, so they wait for the next call.
    WindowEvents poll(const PointerSurface& surface);

  private:
    bool started_ = false;
    std::vector<std::uint8_t> heldButtons_;  // PointerEvent ids of the mouse
    std::vector<std::int64_t> heldFingers_;
    MousePinch pinch_;
};

}  // namespace engine
