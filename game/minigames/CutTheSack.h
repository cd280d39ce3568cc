#pragma once
// The cutting game: the player moves the scissors onto each dotted line of
// the sack in turn; each line reached plays its cut, and the game is won when
// every line is cut.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_mesh_label.h"
#include "game/minigames/CutTheSackAnimation.h"
#include "game/minigames/IMiniGames.h"

class OnTriggerInvoke;

class CutTheSack : public engine::Component, public IMiniGames {
  public:
    std::function<void()> onComplete;
    engine::Handle<CutTheSackAnimation> animController;      // on this object; found by init
    engine::Handle<engine::SceneObject> touchableScissor;    // the scissors the player moves
    std::vector<engine::Handle<OnTriggerInvoke>> onTrigger;  // one zone per line to cut
    engine::Handle<engine::TextMeshLabel> msg_text;
    int counter = 0;  // cuts completed

    void init(std::function<void()> action, std::string _msg) override;
    void InitMiniGame();
    void OnTriggerCalled(CutTheSackAnimation::CutType type);
    // A cut has finished: counts it, and wins after the last.
    void CheckForLevelFailed();
};
