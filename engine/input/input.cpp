/*
 * Static calls that forward to the InputSystem of the current engine, looked up anew on each call.
 * Reads see the state its last step() left, while events given through feed() or simulate() wait
 * for a later step.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/input/input_system.h"

namespace engine {

namespace {
// MouseState arrays have 3 entries, so 0 to 2 pass; for -1 or 3 the button queries answer false
// before && reaches the array.
bool validButton(int button) {
    return button >= 0 && button < MouseState::kButtons;
}
}  // namespace

InputSystem& Input::system() {
    return Engine::current().system<InputSystem>();
}

int Input::touchCount() {
    return system().touchCount();
}

Touch Input::getTouch(int index) {
    ENGINE_ASSERT(index >= 0 && index < touchCount(), "getTouch(" + std::to_string(index) + ") with " +
                                                          std::to_string(touchCount()) +
                                                          " touches: check touchCount() first");
    return system().touches()[static_cast<std::size_t>(index)];
}

Vec3 Input::mousePosition() {
    return {system().mouse().position, 0};
}

bool Input::getMouseButton(int button) {
    return validButton(button) && system().mouse().held[button];
}
bool Input::getMouseButtonDown(int button) {
    return validButton(button) && system().mouse().pressed[button];
}
bool Input::getMouseButtonUp(int button) {
    return validButton(button) && system().mouse().released[button];
}

void Input::feed(const PointerEvent& event) {
    system().feed(event);
}
InputSimulator& Input::simulate() {
    return system().simulator();
}

}  // namespace engine
