#pragma once
// Opens panels by name from "Prefabs/UI/<name>" under one of three parent
// layers, replacing an open panel of the same name, names the new object
// after the panel and gives it its set-up call; closes panels by object or
// by name; shows floating notifications.

#include <string>

#include "engine/core/handle.h"
#include "game/shared/GenericSingletonClass.h"

class DialogueData;

class LoadPanel : public Generic::GenericSingletonClass<LoadPanel> {
  public:
    enum class panelParentType : std::int32_t { normal = 0, underDef = 1, top = 2 };

    engine::Handle<engine::SceneObject> normal_piority_popup_parent;
    engine::Handle<engine::SceneObject> Default_piority_Panel;
    engine::Handle<engine::SceneObject> top_piority_popupParent;
    engine::Handle<engine::SceneObject> currentDialogue;  // the dialogue panel made last

    // The new panel, or null (with an error) when its template is missing.
    engine::SceneObject* LoadPrfabFormResources(const std::string& name, panelParentType type);
    void LoadPanelByName(const std::string& v, panelParentType type);
    engine::SceneObject* LoadandReturnPanelByName(const std::string& v, panelParentType type);
    void LoadDialoguePanel(const DialogueData& data);
    void ClosePrefab(engine::SceneObject& obj);
    // Closes the panel of that name, if one is open.
    void ClosePrefab(const std::string& name);
    void NotifyMsg(const std::string& value);
    void NotifyPanelCalled();
};
