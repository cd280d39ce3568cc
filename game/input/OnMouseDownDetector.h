#pragma once
// Runs a callback when a press that began on this object's collider ends,
// wherever the pointer is by then, while detection is armed. It never
// disarms itself: every such release calls back again. A finger the
// platform takes away (a system gesture) is no release and calls nothing.

#include <functional>

#include "engine/core/component.h"
#include "engine/physics/collider_events.h"

class OnMouseDownDetector : public engine::Component, public engine::ColliderPointerReceiver {
  public:
    std::function<void()> callOnDetect;  // set by the owner
    bool startDetection = false;         // armed by the owner

    void onColliderPointerUp(const engine::ColliderPointerData& pointer) override;
};
