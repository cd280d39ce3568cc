/*
 * Gathers pointer events from three sources into one list per frame and plays them onto the touch
 * list and two mouse states. step() first ages the state left by the previous frame, then sends
 * each event either to apply() or back to heldBack_, and last derives the deltas, the Moved phases
 * and the pointer samples from the result. mouse_ merges the mouse device with the finger that
 * drives it, while hardwareMouse_ follows the device alone. Presses claimed after step() count
 * until the next step() clears them.
 */
#include "engine/input/input_system.h"

#include <algorithm>

namespace engine {

namespace {
bool isTransition(PointerEvent::Kind k) {
    return k != PointerEvent::Kind::Move;
}
}  // namespace

InputSystem::InputSystem(Engine& engine) : EngineSystem(FramePhase::Input, kOrder), engine_(engine) {}

void InputSystem::feed(const PointerEvent& event) {
    queue_.push_back(event);
}

// The result points into touches_, so adding or erasing a touch invalidates it; applyTouch() adds
// one only when this returned null.
Touch* InputSystem::findTouch(std::int64_t id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void InputSystem::claimPress(bool isTouch, std::int64_t id) {
    if (!pressClaimed(isTouch, id)) claims_.emplace_back(isTouch, id);
}

bool InputSystem::pressClaimed(bool isTouch, std::int64_t id) const {
    return std::find(claims_.begin(), claims_.end(), std::make_pair(isTouch, id)) != claims_.end();
}

bool InputSystem::mousePressClaimed() const {
    // The source fields keep their values after the press frame, so they mean something only while
    // pressed[0] is set.
    if (!mouse_.pressed[0]) return false;
    return pressClaimed(mousePressFromTouch_, mousePressSourceId_);
}

void InputSystem::step() {
    claims_.clear();

    // Ended touches had their frame; the others start as stationary.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Filled after the erase and in the order of touches_. New touches are appended behind, so
    // index i means the same finger in both lists until the end of the step.
    previous_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        previous_.push_back(t.position);
    }
    // held is left alone, as it spans frames; pressed and released last for one step.
    for (int b = 0; b < MouseState::kButtons; ++b) {
        mouse_.pressed[b] = mouse_.released[b] = false;
        hardwareMouse_.pressed[b] = hardwareMouse_.released[b] = false;
    }
    mousePressFromTouch_ = false;

    std::vector<PointerEvent>& events = frameEvents_;
    events.clear();
    events.swap(heldBack_);  // what waited comes first; heldBack_ takes the emptied room
    for (PointerEvent& e : simulator_.takeFrame()) events.push_back(e);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();

    // At most one down/up change per pointer and frame; the rest waits.
    std::vector<std::pair<bool, std::int64_t>>& changed = changed_;
    // If finger 0 sends Down, Up, Down in one frame, the first Down is applied and enters changed;
    // the Up finds it there, enters deferred and is held back, and the second Down follows it. The
    // next frame applies the Up, and the one after that the second Down.
    std::vector<std::pair<bool, std::int64_t>>& deferred = deferred_;
    changed.clear();
    deferred.clear();
    auto key = [](const PointerEvent& e) { return std::make_pair(e.isTouch, e.id); };
    auto contains = [](const auto& list, const auto& k) {
        return std::find(list.begin(), list.end(), k) != list.end();
    };
    for (const PointerEvent& e : events) {
        // Mouse moves are not tied to a button.
        bool mouseMove = !e.isTouch && e.kind == PointerEvent::Kind::Move;
        auto k = key(e);
        // Tested before the transition check so that a touch move behind a waiting Up waits too,
        // keeping that finger's events in order.
        if (!mouseMove && contains(deferred, k)) {
            heldBack_.push_back(e);
            continue;
        }
        if (isTransition(e.kind)) {
            if (contains(changed, k)) {
                deferred.push_back(k);
                heldBack_.push_back(e);
                continue;
            }
            changed.push_back(k);
        }
        apply(e);
    }

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // A touch beyond the end of previous_ began in this frame and gets no delta. One that went
        // from (100,100) to (110,100) gets (10,0) and becomes Moved; Began, Ended and Canceled are
        // kept even if the position changed.
        t.deltaPosition = i < previous_.size() ? t.position - previous_[i] : Vec2{};
        if (t.phase == TouchPhase::Stationary && !(t.deltaPosition == Vec2{})) t.phase = TouchPhase::Moved;
    }

    pointers_.clear();  // keeps its room: no allocation a frame
    for (const Touch& t : touches_)
        pointers_.push_back({true, t.fingerId, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
                             t.phase == TouchPhase::Canceled});
    if (mousePresent_)
        pointers_.push_back({false, PointerData::kMouseLeft, hardwareMouse_.position, hardwareMouse_.pressed[0],
                             hardwareMouse_.released[0], false});
}

void InputSystem::apply(const PointerEvent& e) {
    // A held-back event is reported in the frame that applies it, not the one it arrived in.
    if (observer_) observer_(engine_.time().frameCount, e);
    if (e.isTouch)
        applyTouch(e);
    else
        applyMouse(e);
}

void InputSystem::applyTouch(const PointerEvent& e) {
    Touch* t = findTouch(e.id);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (t) {
                // A repeated down for a finger that is already down: a move.
                t->position = e.position;
                break;
            }
            touches_.push_back({e.id, e.position, {}, e.position, TouchPhase::Began});
            // The role is given only on a Down. If fingers 1 and 2 are down and 1 lifts, 2 does
            // not take over; the next new finger does.
            if (simulateMouseWithTouches && !hasPrimary_) {
                hasPrimary_ = true;
                primaryId_ = e.id;
                mouse_.position = e.position;
                mouse_.held[0] = mouse_.pressed[0] = true;
                mousePressFromTouch_ = true;
                mousePressSourceId_ = e.id;
            }
            break;
        case PointerEvent::Kind::Move:
            // A finger lifted this frame stays where it was lifted.
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            t->position = e.position;
            if (hasPrimary_ && primaryId_ == e.id) mouse_.position = e.position;
            break;
        case PointerEvent::Kind::Up:
        case PointerEvent::Kind::Cancel:
            if (!t) break;
            t->position = e.position;
            t->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            // Does not ask simulateMouseWithTouches, so a press begun by a finger is still
            // released if the setting is switched off meanwhile.
            if (hasPrimary_ && primaryId_ == e.id) {
                hasPrimary_ = false;
                mouse_.position = e.position;
                mouse_.held[0] = false;
                mouse_.released[0] = true;
            }
            break;
    }
}

void InputSystem::applyMouse(const PointerEvent& e) {
    mousePresent_ = true;
    hardwareMouse_.position = mouse_.position = e.position;
    if (e.kind == PointerEvent::Kind::Move) return;
    // Keeps the id within the button arrays; the position above has been taken even so.
    if (e.id < 0 || e.id >= MouseState::kButtons) return;
    auto b = static_cast<std::size_t>(e.id);
    if (e.kind == PointerEvent::Kind::Down) {
        // Asks the device's own state, because mouse_.held[0] may be set by a finger. A repeated
        // Down does not count as a new press.
        if (hardwareMouse_.held[b]) return;
        hardwareMouse_.held[b] = hardwareMouse_.pressed[b] = true;
        mouse_.held[b] = mouse_.pressed[b] = true;
        if (b == 0) {
            mousePressFromTouch_ = false;
            mousePressSourceId_ = 0;
        }
    } else {
        // Up and Cancel both end here as a release; one without a press before it changes no
        // button.
        if (!hardwareMouse_.held[b]) return;
        hardwareMouse_.held[b] = false;
        hardwareMouse_.released[b] = true;
        mouse_.held[b] = false;
        mouse_.released[b] = true;
    }
}

}  // namespace engine
