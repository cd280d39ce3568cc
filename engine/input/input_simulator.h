#pragma once
// Scripted pointer input for tests, replays and the built-in player. Each
// call appends steps to a script; the input system plays one step per frame,
// starting with its next input phase, and calls play one after another:
//
//     sim.tap({540, 960});                         // frames 1-2: down, up
//     sim.drag({100, 500}, {400, 500}, 10);        // frames 3-14: down, 10 moves, up
//     engine.stepFrames(sim.framesQueued());
//
// A press takes a frame, each move a frame, a release a frame. Positions are
// screen pixels, y up.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/input/pointer_event.h"

namespace engine {

// Which pointer a simulated step uses.
struct SimPointer {
    bool touch = true;
    std::int64_t id = 0;  // finger id, or mouse button
    static constexpr SimPointer finger(std::int64_t id = 0) { return {true, id}; }
    static constexpr SimPointer mouse(std::int64_t button = 0) { return {false, button}; }
};

class InputSimulator {
  public:
    InputSimulator& press(Vec2 at, SimPointer p = {});
    // Moves a pointer that is down (or, for the mouse, hovers it).
    InputSimulator& move(Vec2 to, SimPointer p = {});
    // Lifts the pointer where it last was.
    InputSimulator& release(SimPointer p = {});
    // The platform takes the finger away (no click should follow).
    InputSimulator& cancel(SimPointer p = {});
    // Press, then release on the next frame.
    InputSimulator& tap(Vec2 at, SimPointer p = {});
    // Press at `from`, `steps` evenly spaced moves ending at `to`, release.
    InputSimulator& drag(Vec2 from, Vec2 to, int steps, SimPointer p = {});
    // Press at the first point, `steps` moves spaced evenly along the path
    // (by length), the last at the final point, then release.
    InputSimulator& dragPath(const std::vector<Vec2>& path, int steps, SimPointer p = {});
    // Two fingers (ids 0 and 1) pressed on a horizontal line through
    // `center`, `fromDistance` apart; both move each of `steps` frames until
    // they are `toDistance` apart; then both are lifted.
    InputSimulator& pinch(Vec2 center, float fromDistance, float toDistance, int steps);
    // Frames in which nothing happens.
    InputSimulator& wait(int frames);

    // Frames until everything queued has played.
    int framesQueued() const { return static_cast<int>(frames_.size()); }
    bool idle() const { return frames_.empty(); }
    void clear();

    // Called by the input system once per frame: this frame's events.
    std::vector<PointerEvent> takeFrame();

  private:
    void frame(std::vector<PointerEvent> events);
    PointerEvent event(PointerEvent::Kind kind, SimPointer p, Vec2 at);
    Vec2& lastPosition(SimPointer p);

    std::deque<std::vector<PointerEvent>> frames_;
    std::map<std::pair<bool, std::int64_t>, Vec2> last_;
};

}  // namespace engine
