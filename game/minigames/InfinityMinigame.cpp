/*
 * Turns drag reports from the touch handler into progress on a fill image and calls the completion
 * callback once it is full. AssignProperties finds the handler and subscribes three methods to it;
 * the win removes the same three.
 */
#include "game/minigames/InfinityMinigame.h"

#include "engine/content/reflection.h"
#include "engine/core/time.h"
#include "engine/text/localization.h"
#include "game/input/TouchScript.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(InfinityMinigame) {
    type.field("infinityUI", &InfinityMinigame::infinityUI);
    type.field("fillImage", &InfinityMinigame::fillImage);
    type.field("fillSpeed", &InfinityMinigame::fillSpeed);
    type.field("msg", &InfinityMinigame::msg);
}

void InfinityMinigame::init(std::function<void()> onComplete, std::string _msg) {
    AssignProperties();
    OnFillComplete = std::move(onComplete);
    msg->setLine(Lines::of(_msg));
}

void InfinityMinigame::AssignProperties() {
    touchHandler = getComponent<TouchScript>();
    imageFillValue = 0;
    fillImage->setFillAmount(0);
    infinityUI->setActive(true);
    touchHandler->OnDragStart.add<&InfinityMinigame::OnDragStart>(this);
    touchHandler->OnMouseDown.add<&InfinityMinigame::OnPointerDown>(this);
    touchHandler->OnMouseUp.add<&InfinityMinigame::OnPointerUp>(this);
}

void InfinityMinigame::OnPointerDown() {
    infinityUI->setActive(false);
}

void InfinityMinigame::OnPointerUp() {
    infinityUI->setActive(true);
}

void InfinityMinigame::OnDragStart() {
    if (imageFillValue < 1) {
        // Scaled by frame time, so the speed does not depend on the frame rate: at 0.5 per second
        // the image fills in two seconds of dragging. The last step may pass 1, as 0.995 + 0.01
        // does, and the win waits for the next report.
        imageFillValue += Time::deltaTime() * fillSpeed;
        fillImage->setFillAmount(imageFillValue);
        return;
    }
    // Full since an earlier report: this one wins, once.
    isDrag = false;
    // Without this, lifting the finger after the win would run OnPointerUp and show the guide
    // again.
    unsubscribe();
    infinityUI->setActive(false);
    if (auto done = std::exchange(OnFillComplete, nullptr)) done();
}

void InfinityMinigame::unsubscribe() {
    touchHandler->OnDragStart.remove<&InfinityMinigame::OnDragStart>(this);
    touchHandler->OnMouseDown.remove<&InfinityMinigame::OnPointerDown>(this);
    touchHandler->OnMouseUp.remove<&InfinityMinigame::OnPointerUp>(this);
}
