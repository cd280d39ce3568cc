/*
 * Sorts each drag step by direction and passes pointer events on to lists of subscribers. Click,
 * press, release and drag each raise a plain event first and then its twin carrying the pointer
 * data, so plain subscribers run earlier. A drag step then goes to the classifier, which compares
 * it with a table of directions and falls back to the pinch only when the step has no direction.
 * The stored press position moves along with every step, so a swipe is raised for each matching
 * step and not once per gesture.
 */
#include "game/input/TouchScript.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(TouchScript) {
    type.field("debugEnable", &TouchScript::debugEnable);
    type.method("LeftSwipe", &TouchScript::LeftSwipe);
    type.method("RightSwipe", &TouchScript::RightSwipe);
    type.method("UpSwipe", &TouchScript::UpSwipe);
    type.method("DownSwipe", &TouchScript::DownSwipe);
    type.method("ZoomDetected", &TouchScript::ZoomDetected);
}

namespace {
// cos 25.04°: a step closer than that to a direction counts as that direction.
constexpr float kConeCosine = 0.906f;
// Keeps a resting pointer from being divided by a length of zero.
constexpr float kMinimumStep = 0.00001f;
constexpr float kZoomPerPixel = 0.01f;

using Dir = TouchScript::GetCardinalDirections;
// One direction to test against, with its trace text and the event it raises as a member pointer,
// so the constant table serves whichever detector is running.
struct Row {
    Vec2 direction;
    const char* trace;
    TouchEvent TouchScript::*raised;  // null: traced only
};
// The axes first: a diagonal's dot product with any step off the axes' cones is at least 1.
const Row kRows[] = {
    {Dir::Up, "Up!", &TouchScript::OnUpSwipe},
    {Dir::Down, "Down!", &TouchScript::OnDownSwipe},
    {Dir::Left, "Left", &TouchScript::OnLeftSwipe},
    {Dir::Right, "Right", &TouchScript::OnRightSwipe},
    {Dir::UpRight, "UpRight", nullptr},
    {Dir::UpLeft, "UpLeft", nullptr},
    {Dir::DownLeft, "DownLeft", nullptr},
    {Dir::DownRight, "DownRight", nullptr},
};
}  // namespace

void TouchScript::onPointerClick(const PointerEventData& eventData) {
    Print("Pointer Click");
    OnClick.raise();
    OnClick_eventData.raise(eventData);
}

void TouchScript::onPointerDown(const PointerEventData& eventData) {
    Print("Pointer Down");
    OnMouseDown.raise();
    OnMouseDown_eventData.raise(eventData);
}

void TouchScript::onPointerUp(const PointerEventData& eventData) {
    Print("Pointer Up");
    OnMouseUp.raise();
    OnMouseUp_eventData.raise(eventData);
}

void TouchScript::onBeginDrag(const PointerEventData& eventData) {
    // Without this the first step would be measured from where the previous drag ended.
    _firstPressPos = eventData.position;
}

void TouchScript::onDrag(const PointerEventData& eventData) {
    Print("Drag");
    OnDragStart.raise();
    OnDragStart_eventData.raise(eventData);
    DragDetector(eventData);
}

void TouchScript::DragDetector(const PointerEventData& eventData) {
    _secondPressPos = eventData.position;
    _currentSwipe = Vec3(_secondPressPos - _firstPressPos, 0);
    // Moved on before classifying, so the next step starts here whichever way this call returns.
    _firstPressPos = _secondPressPos;
    float length = _currentSwipe.length();
    _currentSwipe = length > kMinimumStep ? _currentSwipe / length : Vec3{};

    Vec2 c = _currentSwipe.xy();
    for (const Row& row : kRows) {
        // A step of (10, 3) normalises to about (0.96, 0.29); its dot product with Right is 0.96,
        // so it is a right swipe. A step of (10, 10) gives 0.71 on both axes, misses their cones
        // and matches UpRight with 1.41.
        if (c.dot(row.direction) > kConeCosine) {
            Print(row.trace);
            if (row.raised) (this->*row.raised).raise();
            return;
        }
    }
    // Any step with a length has matched a row by now, so only the zero vector gets here. The
    // subscriber test spares reading the touches when nobody listens.
    if (Input::touchCount() != 2 || !OnZoom.hasSubscribers()) return;
    Touch t0 = Input::getTouch(0), t1 = Input::getTouch(1);
    float now = (t0.position - t1.position).length();
    float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).length();
    // Fingers going from 200 to 250 pixels apart raise 0.5; closing in gives a negative value.
    OnZoom.raise((now - before) * kZoomPerPixel);
}

void TouchScript::Print(const std::string& value) {
    if (debugEnable) Log::info(value);
}

// This and the operations below raise the same lists as a real gesture, without touching the
// stored drag positions.
void TouchScript::LeftSwipe() {
    OnLeftSwipe.raise();
}
void TouchScript::RightSwipe() {
    OnRightSwipe.raise();
}
void TouchScript::UpSwipe() {
    OnUpSwipe.raise();
}
void TouchScript::DownSwipe() {
    OnDownSwipe.raise();
}
void TouchScript::ZoomDetected(float zoomValue) {
    OnZoom.raise(zoomValue);
}

// Each event member must appear in one of these lists or be cleared by name; a newly added event
// needs its entry here too.
void TouchScript::onDestroy() {
    for (TouchEvent* e : {&OnClick, &OnMouseDown, &OnMouseUp, &OnDragStart, &OnDragEnd, &OnLeftSwipe, &OnRightSwipe,
                          &OnUpSwipe, &OnDownSwipe})
        e->clear();
    for (TouchEventWithEventData* e : {&OnClick_eventData, &OnMouseDown_eventData, &OnMouseUp_eventData,
                                       &OnDragStart_eventData, &OnDragEnd_eventData})
        e->clear();
    OnZoom.clear();
}
