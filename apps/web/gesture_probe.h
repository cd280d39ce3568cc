#pragma once
// What the gameplay scene's gesture detector (TouchScript) has raised since
// the page started, for the page's state and the browser test: presses,
// releases, clicks and drag steps, and of the drag steps those made with
// exactly one touch on the screen, the ones the drag camera pans with. A
// mouse drag and a finger drag give the same counts.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
}
class TouchScript;

class GestureProbe final : public engine::Component {
  public:
    struct Counts {
        long down = 0, up = 0, click = 0, drag = 0;
        long dragOneTouch = 0;  // drag steps while Input::touchCount() was 1
    };
    // On an object of its own that scene changes keep.
    static GestureProbe& create(engine::Engine& engine);

    const Counts& counts() const { return counts_; }
    // Subscribes to the scene's gesture detector once there is one.
    void update() override;

  private:
    void onDown() { ++counts_.down; }
    void onUp() { ++counts_.up; }
    void onClick() { ++counts_.click; }
    void onDrag();

    engine::Handle<TouchScript> detector_;
    Counts counts_;
};
