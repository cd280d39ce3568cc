#pragma once
// One finger on the screen as the game sees it in one frame.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase : std::uint8_t {
    Began,       // the finger went down this frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame; gone next frame
    Canceled,    // the platform took it away (a system gesture); gone next frame
};

struct Touch {
    std::int64_t fingerId = 0;  // stable while the finger is down
    Vec2 position;              // pixels from the bottom-left corner, y up
    Vec2 deltaPosition;         // movement since the previous frame, pixels
    Vec2 startPosition;         // where the finger went down
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
