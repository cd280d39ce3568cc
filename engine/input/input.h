#pragma once
// The input facade: this frame's touches and mouse of the current engine.
// Positions are screen pixels from the bottom-left corner, y up.

#include <cstdint>

#include "engine/input/input_simulator.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem;

class Input {
  public:
    static int touchCount();
    // 0 <= index < touchCount(), in the order the fingers went down.
    static Touch getTouch(int index);
    // z is always 0.
    static Vec3 mousePosition();
    // Button 0 left, 1 right, 2 middle; held / went down / went up this frame.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    // For backends: queues a raw event for the next frame.
    static void feed(const PointerEvent& event);
    // For tests and replays: scripted input, one step per frame.
    static InputSimulator& simulate();
    static InputSystem& system();
};

}  // namespace engine
