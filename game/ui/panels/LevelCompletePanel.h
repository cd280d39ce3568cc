#pragma once
// Names the level just finished; its button moves on to the next level.

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text_mesh_label.h"
#include "game/ui/panels/IUserInterface.h"

class LevelCompletePanel : public engine::Component, public IUserInterface {
  public:
    engine::Handle<engine::Button> next_btn;
    engine::Handle<engine::TextMeshLabel> leveltext;  // "Level " and the number

    void Init() override { AssignProperties(); }
    void Init(const DialogueData&) override {}
    void AssignProperties();
    void OnNextButtonClicked();
};
