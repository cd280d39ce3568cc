#pragma once
// A raw pointer event from a platform backend (an SDL window, the browser) or
// from a test's simulation, before the input system turns it into touches and
// mouse state. Positions are screen pixels from the bottom-left corner (y up).

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    bool isTouch = false;  // a finger; otherwise the mouse
    std::int64_t id = 0;   // finger id, or the mouse button (0 left, 1 right, 2 middle)
    Vec2 position;         // pixels, y up
};

}  // namespace engine
