#pragma once
// The key game: several keys lie among the scene's objects and the player
// taps them. A wrong key shakes the camera, plays the wrong-answer sound with
// a warning haptic and flashes red corners for a second (with the player's
// reduced motion on, the camera stays still); the right key wins.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/camera_shake.h"
#include "engine/ui/text_mesh_label.h"
#include "game/minigames/IMiniGames.h"

class OnMouseDownDetector;

class FindKeyMiniGame : public engine::Component, public IMiniGames {
  public:
    std::function<void()> OnCompleteAction;
    std::vector<engine::Handle<OnMouseDownDetector>> keys;  // every key, the right one too
    engine::Handle<engine::SceneObject> correctKey;         // one of the keys' objects
    // Shaken on a wrong pick; the main camera's shake when not authored (a
    // template cannot reach the scene's camera).
    engine::Handle<engine::CameraShake> shakeCamera;
    engine::Handle<engine::TextMeshLabel> msg;
    engine::Handle<engine::SceneObject> image;  // the red-corner warning

    void init(std::function<void()> action, std::string _msg) override;
    // Arms every key with its pick handler and hides the warning.
    void AsignProperties();
    void onWrongKeyFound();
    void onCorrectKeyFound();
    // Shows the warning for one second.
    void ShowRedCorners();
};
