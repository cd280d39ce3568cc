#pragma once
// UI pointer handlers. A component implements the ones it wants; the UI
// input dispatcher sends each event to the nearest object, from the element
// under the pointer up through its parents, that has an enabled component
// implementing that handler, and to every such component on it.

#include "engine/ui/pointer_event_data.h"

namespace engine {

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) = 0;
};

// The release of a press that began on this element, wherever it ends.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& data) = 0;
};

// Press and release on the same element.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& data) = 0;
};

// The pointer moved past the drag threshold since the press.
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& data) = 0;
};

// Every frame the pointer moves while dragging, the first right after the
// drag begins.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& data) = 0;
};

// The pointer was released (or taken away) after a drag.
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
