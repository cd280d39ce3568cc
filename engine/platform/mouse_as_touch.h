#pragma once
// A mouse as a finger: the left button becomes touch 0, so that what a phone
// does with one finger (a drag that pans the camera, a tap that counts
// touches) works the same with a mouse, in a window or in a desktop browser.
// The other buttons and real touches (and the two fingers of the window's
// Ctrl pinch) pass unchanged; the input system still drives its mouse state
// from the first finger. Every platform's input goes through it
// (Platform::poll).

#include <cstdint>

#include "engine/input/pointer_event.h"

namespace engine {

constexpr std::int64_t kMouseFinger = 0;

inline PointerEvent mouseAsTouch(PointerEvent e) {
    if (!e.isTouch && e.id == 0) {
        e.isTouch = true;
        e.id = kMouseFinger;
    }
    return e;
}

}  // namespace engine
