#pragma once
// The window's mouse as a finger: the left button becomes touch 0, so that
// what a phone does with one finger (a drag that pans the camera, say) works
// with the mouse on a desktop. The other buttons and real touches (and the
// two fingers of the Ctrl pinch) pass unchanged; the input system still
// drives its mouse state from the first finger.

#include "engine/input/pointer_event.h"

constexpr std::int64_t kMouseFinger = 0;

inline engine::PointerEvent mouseAsTouch(engine::PointerEvent e) {
    if (!e.isTouch && e.id == 0) {
        e.isTouch = true;
        e.id = kMouseFinger;
    }
    return e;
}
