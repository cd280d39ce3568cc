#pragma once
// Turns queued pointer events into per-frame state: touches as phones report
// them, and the mouse. Runs first in the input phase (order 0); the UI input
// dispatcher comes after it.
//
// One frame applies, in order: events held back from the previous frame,
// this frame's simulated steps, then the events backends fed since the last
// frame. A pointer changes between up and down at most once per frame: a
// second change (a tap that went down and up between two frames) and
// everything after it for that pointer wait for the next frame, so no press
// is ever lost.
//
// With simulateMouseWithTouches (the default) the first finger down also
// drives the mouse: its position and button 0. Code that reads "the mouse
// position" then works the same on a phone and on a desktop.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_simulator.h"
#include "engine/input/mouse_state.h"
#include "engine/input/pointer_data.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = 0;
    explicit InputSystem(Engine& engine);

    // Queues an event from a backend; it counts from the next input phase.
    void feed(const PointerEvent& event);
    InputSimulator& simulator() { return simulator_; }

    bool simulateMouseWithTouches = true;

    // Touches in the order they went down; ended ones stay for their frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches and, with simulateMouseWithTouches, the first finger.
    const MouseState& mouse() const { return mouse_; }
    // The mouse device alone, without fingers.
    const MouseState& hardwareMouse() const { return hardwareMouse_; }
    // A mouse device has sent at least one event.
    bool mousePresent() const { return mousePresent_; }
    // Every pointer this frame: each touch in order, then the mouse device's
    // left button when a mouse is present (not the finger that drives it).
    // Made once a frame, in step().
    const std::vector<PointerSample>& pointers() const { return pointers_; }

    // The UI input dispatcher marks a press that landed on a UI element, so
    // that colliders under it do not see that press. Cleared every frame.
    void claimPress(bool isTouch, std::int64_t id);
    bool pressClaimed(bool isTouch, std::int64_t id) const;
    // Whether this frame's press of mouse button 0 (from the mouse or from
    // the first finger) was claimed by the UI.
    bool mousePressClaimed() const;

    // Called with every event as it is applied, with the frame number: the
    // hook for recording input.
    void setEventObserver(std::function<void(std::uint64_t frame, const PointerEvent&)> observer) {
        observer_ = std::move(observer);
    }

    void step() override;
    // Pointers held across a scene change keep going; nothing to reset.

  private:
    void apply(const PointerEvent& e);
    void applyTouch(const PointerEvent& e);
    void applyMouse(const PointerEvent& e);
    Touch* findTouch(std::int64_t id);

    Engine& engine_;
    InputSimulator simulator_;
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> heldBack_;
    // step()'s lists, kept for their room: a frame of touches allocates nothing.
    std::vector<PointerEvent> frameEvents_;
    std::vector<std::pair<bool, std::int64_t>> changed_, deferred_;
    std::vector<Touch> touches_;
    std::vector<Vec2> previous_;  // each touch's position at the start of the frame
    std::vector<PointerSample> pointers_;
    MouseState mouse_;
    MouseState hardwareMouse_;
    bool mousePresent_ = false;
    // The finger that drives the mouse, if any.
    bool hasPrimary_ = false;
    std::int64_t primaryId_ = 0;
    bool mousePressFromTouch_ = false;
    std::int64_t mousePressSourceId_ = 0;
    std::vector<std::pair<bool, std::int64_t>> claims_;
    std::function<void(std::uint64_t, const PointerEvent&)> observer_;
};

}  // namespace engine
