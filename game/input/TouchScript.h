#pragma once
// The gesture detector: sits on a UI surface and turns the pointer events
// the UI input dispatcher gives that surface into gesture events: click,
// press, release, drag steps, four swipe directions and a pinch value. It
// keeps nothing but the previous drag position, one value for all pointers,
// so every drag step is classified on its own. Positions are screen pixels,
// y up: Up is towards the top edge.
//
// OnDragStart is raised on every drag step, not once per drag: subscribers
// take it to mean "the pointer is being dragged now". OnDragEnd and
// OnDragEnd_eventData are never raised by the detector; the end of a drag
// shows as OnMouseUp. Events are raised synchronously, inside the
// dispatcher's delivery. Destroying the detector drops its subscribers.

#include <string>

#include "engine/math/math.h"
#include "engine/ui/pointer_handlers.h"
#include "game/input/GestureEvent.h"
#include "game/shared/GenericSingletonClass.h"

using TouchEvent = GestureEvent<>;
using TouchEventWithEventData = GestureEvent<const engine::PointerEventData&>;
using TouchEventForZoom = GestureEvent<float>;

class TouchScript : public Generic::GenericSingletonClass<TouchScript>,
                    public engine::PointerClickHandler,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::BeginDragHandler,
                    public engine::DragHandler {
  public:
    // Unit steps along the axes and the diagonals (those of length √2).
    struct GetCardinalDirections {
        static constexpr engine::Vec2 Up{0, 1};
        static constexpr engine::Vec2 Down{0, -1};
        static constexpr engine::Vec2 Right{1, 0};
        static constexpr engine::Vec2 Left{-1, 0};
        static constexpr engine::Vec2 UpRight{1, 1};
        static constexpr engine::Vec2 UpLeft{-1, 1};
        static constexpr engine::Vec2 DownRight{1, -1};
        static constexpr engine::Vec2 DownLeft{-1, -1};
    };

    bool debugEnable = false;      // authored: trace lines go to the log
    engine::Vec2 _firstPressPos;   // the previous drag step's position
    engine::Vec2 _secondPressPos;  // the latest drag step's position
    engine::Vec3 _currentSwipe;    // the latest step, normalised; z is 0

    TouchEvent OnClick, OnMouseDown, OnMouseUp, OnDragStart, OnDragEnd;
    TouchEvent OnLeftSwipe, OnRightSwipe, OnUpSwipe, OnDownSwipe;
    TouchEventWithEventData OnClick_eventData, OnMouseDown_eventData, OnMouseUp_eventData, OnDragStart_eventData,
        OnDragEnd_eventData;
    TouchEventForZoom OnZoom;

    // Classifies one drag step: a step within about 25 degrees of an axis
    // raises that axis's swipe; other steps only trace a diagonal; a step of
    // no length with exactly two touches down raises OnZoom with the change
    // of the fingers' distance since the last frame, times 0.01.
    void DragDetector(const engine::PointerEventData& eventData);
    // Writes `value` to the log when debugEnable is set.
    void Print(const std::string& value);
    // For other components and authored UI events.
    void LeftSwipe();
    void RightSwipe();
    void UpSwipe();
    void DownSwipe();
    void ZoomDetected(float zoomValue);

    void onPointerClick(const engine::PointerEventData& eventData) override;
    void onPointerDown(const engine::PointerEventData& eventData) override;
    void onPointerUp(const engine::PointerEventData& eventData) override;
    void onBeginDrag(const engine::PointerEventData& eventData) override;
    void onDrag(const engine::PointerEventData& eventData) override;
    void onDestroy() override;
};
