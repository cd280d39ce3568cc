#pragma once
// What UI pointer handlers are told about the pointer.

#include "engine/core/handle.h"
#include "engine/input/pointer_data.h"

namespace engine {

class SceneObject;

struct PointerEventData : PointerData {
    bool dragging = false;               // a drag has begun
    Handle<SceneObject> pressedElement;  // the element the press landed on
    Handle<SceneObject> hitElement;      // the element under the pointer now (press and release only)
};

}  // namespace engine
