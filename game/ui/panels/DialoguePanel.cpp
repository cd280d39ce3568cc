/*
 * Fills a dialogue template from one line of dialogue: it hides all the bubbles, shows the first
 * one whose kind matches, then sets its position, scale and texts. Optional parts that are not set
 * are skipped one by one.
 */
#include "game/ui/panels/DialoguePanel.h"

#include "engine/content/reflection.h"
#include "game/shared/LevelData.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(POPupTypeClass) {
    type.field("popup_type", &POPupTypeClass::popup_type);
    type.field("popup_obj", &POPupTypeClass::popup_obj);
    type.field("dialogueText", &POPupTypeClass::dialogueText);
    type.field("speekerNameText", &POPupTypeClass::speekerNameText);
}

ENGINE_REFLECT_COMPONENT(DialoguePanel) {
    type.field("parentDialogue", &DialoguePanel::parentDialogue);
    type.field("popup_list", &DialoguePanel::popup_list);
}

void DialoguePanel::Init(const DialogueData& data) {
    AssignProperties(data);
}

void DialoguePanel::AssignProperties(const DialogueData& data) {
    // Hiding comes first so that a bubble left active in the template does not show beside the
    // chosen one.
    for (auto& entry : popup_list)
        if (entry && entry->popup_obj) entry->popup_obj->setActive(false);
    POPupTypeClass* chosen = nullptr;
    for (auto& entry : popup_list)
        if (entry && entry->popup_type == data.dialogueType) {
            chosen = entry.get();
            break;
        }
    // With no matching kind the bubbles stay hidden and the scale is left as it was.
    if (!chosen) return;
    SceneObject* bubble = chosen->popup_obj.get();
    if (bubble) {
        bubble->setActive(true);
        Vec3 anchor = data.screenPos ? data.screenPos->transform().localPosition() : Vec3{};
        bubble->transform().setLocalPosition({anchor.x, anchor.y, 0});
    }
    if (parentDialogue) {
        Transform& t = parentDialogue->transform();
        // The factor multiplies the current scale, so it counts once per call: 1.2 applied twice
        // would give 1.44.
        t.setLocalScale(t.localScale() * data.scaleMultiplyer);
    }
    if (chosen->speekerNameText) chosen->speekerNameText->setLine({data.speakerName_line, data.speakerName, {}});
    if (chosen->dialogueText) chosen->dialogueText->setLine({data.speakerDialogue_line, data.speakerDialogue, {}});
}
