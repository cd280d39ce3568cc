#pragma once
// The options of a choice point as buttons on shuffled background images.
// A press runs the press effect and reports the option's index at once; when
// the effect ends the panel closes itself and the button sound plays.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ui/panels/IUserInterface.h"

class Choices;

class ChoicePanel : public engine::Component, public IUserInterface {
  public:
    std::vector<engine::Handle<engine::Image>> btn_images;    // shuffled at every set-up
    std::vector<engine::Handle<engine::Button>> choice_btns;  // in screen order

    void Init() override;
    void Init(const DialogueData&) override {}
    void AssignProperties();
    void AssignPropertiesToButton(int _index, const Choices& _data, std::function<void(int)> _event);
    void ButtonAnimation(engine::SceneObject& btn);
    void update() override;

  private:
    std::vector<std::string> optionTexts_;  // by button, as assigned
    bool shownReported_ = false;
};
