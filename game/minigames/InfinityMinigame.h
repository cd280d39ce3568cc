#pragma once
// The tracing game: a figure-of-eight guide shows; while the player drags a
// finger over the game's touch area a fill image grows, and when it is full
// the game is won. Only the time spent dragging counts, not the path. The
// guide hides while the finger is down.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text_mesh_label.h"
#include "game/minigames/IMiniGames.h"

class TouchScript;

class InfinityMinigame : public engine::Component, public IMiniGames {
  public:
    engine::Handle<TouchScript> touchHandler;        // on this object; found at start
    engine::Handle<engine::SceneObject> infinityUI;  // the guide
    engine::Handle<engine::Image> fillImage;         // progress, 0..1
    std::function<void()> OnFillComplete;
    float fillSpeed = 0.5f;  // progress per second of dragging
    float imageFillValue = 0;
    bool isDrag = true;  // cleared when the game is won
    engine::Handle<engine::TextMeshLabel> msg;

    void init(std::function<void()> onComplete, std::string _msg) override;
    void AssignProperties();
    void OnDragStart();
    void OnPointerDown();
    void OnPointerUp();

  private:
    void unsubscribe();
};
