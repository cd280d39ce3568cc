#pragma once
// One cut line's zone: when the scissors (a collider tagged "scissor") enter
// its trigger, it reports its line once and switches itself off.

#include <functional>

#include "engine/core/component.h"
#include "engine/physics/collider_events.h"
#include "game/minigames/CutTheSackAnimation.h"

class OnTriggerInvoke : public engine::Component, public engine::TriggerReceiver {
  public:
    std::function<void(CutTheSackAnimation::CutType)> onTrigger;  // set by the game
    CutTheSackAnimation::CutType type = CutTheSackAnimation::CutType::buttom;

    void onTriggerEnter(engine::Collider& other) override;
};
