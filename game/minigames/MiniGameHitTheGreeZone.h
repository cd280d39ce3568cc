#pragma once
// The timing game: a pointer swings or slides across a meter and the player
// taps to stop it. Stopped close enough to the centre, within the green zone
// in force, it wins; otherwise the next zone shows and the pointer moves on.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_mesh_label.h"
#include "game/minigames/IMiniGames.h"

class MoveTheArrowPointer;
class TapToBirth;
class TouchScript;

// One green zone.
class CorrectRange {
  public:
    engine::Handle<engine::SceneObject> greenImage;  // its picture on the meter
    // The largest reading that hits: local distance from the centre for the
    // sliding pointer, degrees from upright for the swinging one.
    float range = 0;
};

class MiniGameHitTheGreeZone : public engine::Component, public IMiniGames {
  public:
    std::function<void()> OnCompleteAction;
    engine::Handle<TouchScript> touchHandler;  // its clicks stop the pointer
    engine::Handle<TapToBirth> rotate_slider;
    engine::Handle<MoveTheArrowPointer> move_slider;
    std::vector<CorrectRange> correctData;  // used in turn, from currentIndex
    engine::Handle<engine::TextMeshLabel> msg_text;
    bool isRotate = false;  // true: the swinging pointer; false: the sliding one
    int currentIndex = 0;

    void init(std::function<void()> action, std::string _msg) override;
    // Starts the pointer; taps count from 0.5 s later.
    void AsignProperties();
    void onClickDetectected();
    void increaseIndex();
    // Shows the zone in force and no other.
    void updateUI();

    void onDestroy() override;
};
