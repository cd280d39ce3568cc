#pragma once
// A second finger for a desktop mouse, so that pinches can be tried in a
// window. While the pinch key is held, a press of the left button becomes
// two fingers: one under the pointer and its mirror image through the
// middle of the screen, so that moving the mouse away from the middle
// spreads them and towards it pinches them. They stay fingers until the
// button is let go (or taken away); every other event passes unchanged.

#include <cstdint>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/math/math.h"

namespace engine {

class MousePinch {
  public:
    // Finger ids of the pair: the pointer's first, then the mirrored one.
    static constexpr std::int64_t kPointerFinger = -1000;
    static constexpr std::int64_t kMirroredFinger = -1001;

    // Appends what `e` becomes to `out`. `middle` is the mirror point, in
    // the events' pixels, taken at the press.
    void filter(const PointerEvent& e, bool pinchKeyHeld, Vec2 middle, std::vector<PointerEvent>& out) {
        bool leftButton = !e.isTouch && e.id == 0;
        if (!active_) {
            if (leftButton && e.kind == PointerEvent::Kind::Down && pinchKeyHeld) {
                active_ = true;
                middle_ = middle;
                last_ = e.position;
                pair(PointerEvent::Kind::Down, e.position, out);
                return;
            }
            out.push_back(e);
            return;
        }
        if (!leftButton) {
            out.push_back(e);
            return;
        }
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                break;  // already down
            case PointerEvent::Kind::Move:
                last_ = e.position;
                pair(PointerEvent::Kind::Move, e.position, out);
                break;
            case PointerEvent::Kind::Up:
                active_ = false;
                pair(PointerEvent::Kind::Up, e.position, out);
                break;
            case PointerEvent::Kind::Cancel:  // carries no position
                active_ = false;
                pair(PointerEvent::Kind::Cancel, last_, out);
                break;
        }
    }
    bool active() const { return active_; }

  private:
    void pair(PointerEvent::Kind kind, Vec2 at, std::vector<PointerEvent>& out) const {
        out.push_back({kind, true, kPointerFinger, at});
        out.push_back({kind, true, kMirroredFinger, middle_ * 2 - at});
    }
    bool active_ = false;
    Vec2 middle_, last_;
};

}  // namespace engine
