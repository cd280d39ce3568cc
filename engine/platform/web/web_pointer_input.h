#pragma once
// Pointer and touch input from the page's canvas, the web platform's input
// piece: pointer events of every finger, the mouse and pens are queued by the
// page as they come and taken once per frame, in canvas backing-store pixels
// from the bottom left, as the window backend does (the platform then makes the
// mouse's left button a finger). Touch gestures of the browser (scrolling,
// zooming the page) are switched off on the canvas. A finger or button still
// held when the page is hidden or loses focus is cancelled, so that nothing
// stays pressed.

#include <string>
#include <vector>

#include "engine/input/pointer_event.h"

namespace engine {

class WebPointerInput {
  public:
    // Listens on the canvas found by a CSS selector ("#game").
    explicit WebPointerInput(std::string canvasSelector);
    ~WebPointerInput();
    WebPointerInput(const WebPointerInput&) = delete;
    WebPointerInput& operator=(const WebPointerInput&) = delete;

    bool isOpen() const { return open_; }
    // The events since the last call.
    std::vector<PointerEvent> poll();
    // Cancels every pointer still held (the page was hidden).
    void cancelHeld();

  private:
    bool open_ = false;
    std::vector<double> buffer_;
};

}  // namespace engine
