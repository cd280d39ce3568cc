#pragma once
// The tapping game: drives the current level's cut-scene. The span from the
// cut-scene's start to where it stood when the game opened is cut into
// tapAmount equal stretches; the cut-scene halts at the start of each and goes
// on at the player's tap, and a bar shows how far the player has come. The
// game is won when the cut-scene passes the end of the span. The first tap
// takes the cut-scene back to its start.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text_mesh_label.h"
#include "game/minigames/IMiniGames.h"

namespace engine {
class TimelinePlayer;
}
class TouchScript;

class MiniGame_Tap_Tap_Gen : public engine::Component, public IMiniGames {
  public:
    // Times are seconds of the level's timeline.
    std::function<void()> onCompleteAction;
    engine::Handle<TouchScript> touchHandler;  // its clicks move the cut-scene on
    float start_tStamp = 0;
    float next_stamp = 0;   // where the cut-scene halts next
    float end_tStamp = 0;   // the timeline's time when the game opened
    int tapAmount = 1;      // stretches; at least 1
    bool isTapTap = false;  // the game is running
    bool ShowBar = true;
    engine::Handle<engine::SceneObject> bar;
    engine::Handle<engine::Image> fillbar;            // 0..1
    engine::Handle<engine::ParticleSystem> confetti;  // nothing depends on it
    engine::Handle<engine::TextMeshLabel> msg_text;
    int count = 0;  // marks reached
    float unitLength = 0;

    void init(std::function<void()> action, std::string _msg) override;
    void AssignProperties();
    void SetMidStamps();
    void onPointerDown();

    void update() override;
    // The cut-scene is never left halted by the game.
    void onDisable() override;
    void onDestroy() override;

  private:
    // The current level's timeline player, found at start.
    engine::Handle<engine::TimelinePlayer> director_;
    float lastTime_ = 0;  // the cut-scene's time in the previous frame
};
