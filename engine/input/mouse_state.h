#pragma once
// The mouse in one frame: position and three buttons (0 left, 1 right,
// 2 middle).

#include "engine/math/math.h"

namespace engine {

struct MouseState {
    static constexpr int kButtons = 3;
    Vec2 position;              // pixels from the bottom-left corner, y up
    bool held[kButtons]{};      // down now
    bool pressed[kButtons]{};   // went down this frame
    bool released[kButtons]{};  // went up this frame
};

}  // namespace engine
