#pragma once
// One line of dialogue in its bubble: the bubble of the line's kind is shown,
// placed at the line's anchor, scaled, and filled with the speaker and line.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/EnumClass.h"
#include "game/ui/panels/IUserInterface.h"

// One bubble kind inside the dialogue template.
class POPupTypeClass : public engine::Component {
  public:
    EnumClass::DialogueType popup_type = EnumClass::DialogueType::none;
    engine::Handle<engine::SceneObject> popup_obj;
    engine::Handle<engine::TextMeshLabel> dialogueText;
    engine::Handle<engine::TextMeshLabel> speekerNameText;
};

class DialoguePanel : public engine::Component, public IUserInterface {
  public:
    engine::Handle<engine::UIRect> parentDialogue;  // its scale is multiplied by the line's factor
    std::vector<engine::Handle<POPupTypeClass>> popup_list;

    void Init() override {}
    void Init(const DialogueData& data) override;
    void AssignProperties(const DialogueData& data);
};
