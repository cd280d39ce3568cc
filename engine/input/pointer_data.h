#pragma once
// Pointers as UI elements and colliders see them: each finger, and the
// mouse's left button, with what happened to it this frame.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

// What pointer handlers are told about the pointer. Positions are screen
// pixels from the bottom-left corner, y up.
struct PointerData {
    static constexpr std::int64_t kMouseLeft = -1;

    std::int64_t pointerId = 0;  // the finger id, or kMouseLeft for the mouse
    bool isTouch = true;
    Vec2 position;       // now
    Vec2 delta;          // movement since the pointer's previous frame
    Vec2 pressPosition;  // where the press began
};

// One pointer in one frame.
struct PointerSample {
    bool isTouch = true;
    std::int64_t id = 0;  // the finger id, or PointerData::kMouseLeft
    Vec2 position;
    bool began = false;     // went down this frame
    bool ended = false;     // lifted this frame
    bool canceled = false;  // taken away by the platform this frame
};

}  // namespace engine
