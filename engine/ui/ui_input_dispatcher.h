#pragma once
// The UI input dispatcher: the one component that gives UI elements pointer
// input. Each frame, in the input phase after the input system, it finds for
// every pointer (each finger, and the mouse's left button) the topmost UI
// element under it that takes pointer input (a graphic with raycastTarget,
// enabled on an active object, under an enabled canvas; canvases searched in
// reverse drawing order, elements in reverse hierarchy order) and sends:
//   press        pointer down on the element
//   release      pointer up, to where the press began, wherever it ends
//   click        after the release, when it ends on the element the press
//                began on and no drag took the press elsewhere
//   drag begin   once the pointer has moved dragThreshold screen pixels from
//                where it was pressed (10 unless authored), if something up
//                from the pressed element handles drags; the first drag step
//                follows at once
//   drag step    every frame the pointer moves while dragging
//   drag end     after the release, when a drag had begun
// in that order within a frame (release, click, drag end). A finger the
// platform takes away gets release and drag end, no click. When the drag
// goes to another object than the press, the press gets its release at once
// and no click follows (a button inside a dragged panel stays unclicked).
// A press that lands on an element is kept from the colliders under it, by
// the UI system, even while the dispatcher is off.
//
// Switched off (disabled, or its object inactive), it sends nothing new. A
// press in progress when it goes off is interrupted: at the start of the
// next input phase, on or off by then, it gets its release and, if it was
// dragging, its drag end (no click), so that nothing waits for ever for the
// end of a press; the pointer is then ignored until it is lifted, as is a
// pointer pressed while the dispatcher was off. Handlers may destroy their
// own panel, switch the dispatcher off or open new panels: destroyed
// elements get nothing more, switching off stops the frame's dispatch at
// once, and new elements take part from the next frame.
//
// The current dispatcher is the one enabled last that still exists, on or
// off, so that code can switch it back on.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/hit_target.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class UIInputDispatcher final : public Component {
  public:
    static constexpr float kDefaultDragThreshold = 10;

    // Authored: screen pixels from the press point before a drag begins.
    float dragThreshold = kDefaultDragThreshold;

    // The current dispatcher of the current engine, or null.
    static UIInputDispatcher* current();

    // Whether a press of this pointer is in progress on a UI element.
    bool isPointerPressed(std::int64_t pointerId) const;

    // One frame of dispatch; the UI system calls it while this is the
    // current dispatcher and switched on.
    void dispatch();
    // Sends what the presses interrupted by switching off are owed; the UI
    // system calls it every input phase, before dispatch.
    void releaseInterrupted();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    struct Press {
        bool isTouch = true;
        std::int64_t id = 0;
        Vec2 pressPosition, lastPosition;
        bool dragging = false;
        bool eligibleForClick = true;
        // Resolved at the press from the element it landed on.
        Handle<SceneObject> element, pressTarget, upTarget, clickTarget, beginDragTarget, dragTarget, endDragTarget;
    };
    Press* find(bool isTouch, std::int64_t id);
    // Still switched on, with the presses of `epoch`.
    bool on(std::uint64_t epoch) const;
    // Calls each enabled handler H of `target`, stopping if the dispatcher
    // goes off (with no epoch: whether it is on or off).
    template <class H, class Fn>
    void send(std::optional<std::uint64_t> epoch, const Handle<SceneObject>& target, const PointerEventData& data,
              Fn call);

    std::vector<Press> presses_;
    std::vector<Press> interrupted_;  // owed their release and drag end
    // Kept room: a frame with a press or a release allocates nothing.
    std::vector<Press> owed_;
    std::vector<HitTarget> targets_;
    std::uint64_t resets_ = 0;  // bumped when presses are dropped
};

}  // namespace engine
