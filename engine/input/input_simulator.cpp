/*
 * Builds a script as a queue of frames, each a list of pointer events, and hands it out from the
 * front, one frame per takeFrame() call. Pointer steps go through event(), which also notes where
 * the pointer now is, so that release() and cancel() can end it there without being told. tap()
 * and the drags are chains of press, move and release; pinch() builds its own frames, since its
 * two fingers act in the same frame.
 */
#include "engine/input/input_simulator.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace engine {

PointerEvent InputSimulator::event(PointerEvent::Kind kind, SimPointer p, Vec2 at) {
    PointerEvent e;
    e.kind = kind;
    e.isTouch = p.touch;
    e.id = p.id;
    e.position = at;
    lastPosition(p) = at;
    return e;
}

Vec2& InputSimulator::lastPosition(SimPointer p) {
    // The key pairs touch with id, so finger 0 and mouse button 0 stay apart. A pointer not used
    // yet gets a default Vec2.
    return last_[{p.touch, p.id}];
}

void InputSimulator::frame(std::vector<PointerEvent> events) {
    frames_.push_back(std::move(events));
}

InputSimulator& InputSimulator::press(Vec2 at, SimPointer p) {
    frame({event(PointerEvent::Kind::Down, p, at)});
    return *this;
}

InputSimulator& InputSimulator::move(Vec2 to, SimPointer p) {
    frame({event(PointerEvent::Kind::Move, p, to)});
    return *this;
}

InputSimulator& InputSimulator::release(SimPointer p) {
    frame({event(PointerEvent::Kind::Up, p, lastPosition(p))});
    return *this;
}

InputSimulator& InputSimulator::cancel(SimPointer p) {
    frame({event(PointerEvent::Kind::Cancel, p, lastPosition(p))});
    return *this;
}

InputSimulator& InputSimulator::tap(Vec2 at, SimPointer p) {
    return press(at, p).release(p);
}

InputSimulator& InputSimulator::drag(Vec2 from, Vec2 to, int steps, SimPointer p) {
    return dragPath({from, to}, steps, p);
}

InputSimulator& InputSimulator::dragPath(const std::vector<Vec2>& path, int steps, SimPointer p) {
    ENGINE_ASSERT(!path.empty(), "dragPath needs at least one point");
    ENGINE_ASSERT(steps >= 0, "dragPath needs a step count of 0 or more");
    press(path.front(), p);
    std::vector<float> along{0};  // path length up to each point
    for (std::size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + (path[i] - path[i - 1]).length());
    float total = along.back();
    for (int s = 1; s <= steps; ++s) {
        // For (0,0), (300,0), (300,100) and 4 steps, along is 0, 300, 400 and the targets are 100,
        // 200, 300, 400, giving (100,0), (200,0), (300,0), (300,100). With 0 steps nothing is
        // divided and the pointer lifts at the first point.
        float target = total * static_cast<float>(s) / static_cast<float>(steps);
        Vec2 at = path.back();
        for (std::size_t i = 1; i < path.size(); ++i) {
            if (target <= along[i]) {
                float seg = along[i] - along[i - 1];
                // Avoids 0 / 0 when points coincide.
                float t = seg > 0 ? (target - along[i - 1]) / seg : 1;
                at = path[i - 1] + (path[i] - path[i - 1]) * t;
                break;
            }
        }
        // Rounding could leave the last target just beside the end point.
        if (s == steps) at = path.back();
        move(at, p);
    }
    return release(p);
}

InputSimulator& InputSimulator::pinch(Vec2 center, float fromDistance, float toDistance, int steps) {
    ENGINE_ASSERT(steps >= 0, "pinch needs a step count of 0 or more");
    const SimPointer a = SimPointer::finger(0), b = SimPointer::finger(1);
    auto half = [](float d) { return Vec2{d * 0.5f, 0}; };
    frame({event(PointerEvent::Kind::Down, a, center - half(fromDistance)),
           event(PointerEvent::Kind::Down, b, center + half(fromDistance))});
    for (int s = 1; s <= steps; ++s) {
        // From 200 to 400 in 2 steps, d is 300, then 400: the fingers sit 150, then 200, either
        // side of the center.
        float d = lerp(fromDistance, toDistance, static_cast<float>(s) / static_cast<float>(steps));
        frame({event(PointerEvent::Kind::Move, a, center - half(d)),
               event(PointerEvent::Kind::Move, b, center + half(d))});
    }
    frame({event(PointerEvent::Kind::Up, a, lastPosition(a)), event(PointerEvent::Kind::Up, b, lastPosition(b))});
    return *this;
}

InputSimulator& InputSimulator::wait(int frames) {
    for (int i = 0; i < frames; ++i) frame({});
    return *this;
}

void InputSimulator::clear() {
    frames_.clear();
    last_.clear();
}

std::vector<PointerEvent> InputSimulator::takeFrame() {
    if (frames_.empty()) return {};
    std::vector<PointerEvent> out = std::move(frames_.front());
    frames_.pop_front();
    return out;
}

}  // namespace engine
