#pragma once
// A built-in player for headless runs and demos: when a choice panel, the
// level-complete panel or the loading screen's no-internet panel has been
// on screen for a moment, it taps one of its buttons through the ordinary
// input path, and it plays the mini-games.

#include "engine/core/component.h"
#include "minigame_player.h"

class AutoPlayer : public engine::Component {
public:
    double thinkingTime = 1.2;  // seconds a panel is shown before the tap

    void update() override;

private:
    MiniGamePlayer miniGames_;
    engine::Handle<engine::SceneObject> seen_;
    double seenAt_ = 0;
};
