#pragma once
// What UI pointer handlers are told about the pointer.

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    static constexpr std::int64_t kMouseLeft = -1;

    std::int64_t pointerId = 0;  // the finger id, or kMouseLeft for the mouse
    bool isTouch = true;
    Vec2 position;                       // screen pixels from the bottom-left corner, y up
    Vec2 delta;                          // movement since the pointer's previous frame
    Vec2 pressPosition;                  // where the press began
    bool dragging = false;               // a drag has begun
    Handle<SceneObject> pressedElement;  // the element the press landed on
    Handle<SceneObject> hitElement;  // the element under the pointer now (press and release only)
};

}  // namespace engine
