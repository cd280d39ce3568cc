/*
 * Creates panels from templates and closes them, reporting both to the story events. Ordinary
 * panels and dialogue share LoadPrfabFormResources and differ in the set-up call that follows:
 * Init without data for the one, Init with the line for the other. The object's name is what ties
 * opening to closing, since a panel is looked up by it. Notifications take a separate path and
 * remove themselves.
 */
#include "game/ui/panels/LoadPanel.h"

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "game/shared/LevelData.h"
#include "game/shared/StoryEvents.h"
#include "game/toolkit/Constants.h"
#include "game/ui/panels/IUserInterface.h"
#include "game/ui/panels/Notify.h"

using namespace engine;

ENGINE_REFLECT_ENUM_AS(LoadPanel::panelParentType, "panelParentType",
                       {{"normal", LoadPanel::panelParentType::normal},
                        {"underDef", LoadPanel::panelParentType::underDef},
                        {"top", LoadPanel::panelParentType::top}});

namespace {
void closeByName(LoadPanel& loader, const std::string& name) {
    // A panel closed earlier in this frame is still there until the frame
    // ends; look past it to the one that is meant to be open.
    if (SceneObject* open = loader.engine().findLiving(name)) loader.ClosePrefab(*open);
}
}  // namespace

ENGINE_REFLECT_COMPONENT(LoadPanel) {
    type.field("normal_piority_popup_parent", &LoadPanel::normal_piority_popup_parent);
    type.field("Default_piority_Panel", &LoadPanel::Default_piority_Panel);
    type.field("top_piority_popupParent", &LoadPanel::top_piority_popupParent);
    type.method("NotifyPanelCalled", &LoadPanel::NotifyPanelCalled);
    type.method("NotifyMsg", static_cast<void (LoadPanel::*)(const std::string&)>(&LoadPanel::NotifyMsg));
    // ClosePrefab is overloaded, so the cast picks the version that takes a name.
    type.method("ClosePrefab", static_cast<void (LoadPanel::*)(const std::string&)>(&LoadPanel::ClosePrefab));
}

SceneObject* LoadPanel::LoadPrfabFormResources(const std::string& name, panelParentType type) {
    // The old panel is closed before the new one exists; in the other order the search by name
    // could find the new panel.
    closeByName(*this, name);
    // Any type other than top or normal falls to the default layer.
    SceneObject* parent = type == panelParentType::top      ? top_piority_popupParent.get()
                          : type == panelParentType::normal ? normal_piority_popup_parent.get()
                                                            : Default_piority_Panel.get();
    SceneObject* panel = engine().resources().instantiate("Prefabs/UI/" + name, parent);
    if (!panel) return nullptr;
    // Later searches by name depend on this; without it a second opening would not find this panel
    // to replace it.
    panel->setName(name);
    StoryEvents::PanelOpen(name);
    return panel;
}

void LoadPanel::LoadPanelByName(const std::string& v, panelParentType type) {
    LoadandReturnPanelByName(v, type);
}

SceneObject* LoadPanel::LoadandReturnPanelByName(const std::string& v, panelParentType type) {
    SceneObject* panel = LoadPrfabFormResources(v, type);
    if (panel)
        if (auto* ui = panel->getComponent<IUserInterface>()) ui->Init();
    return panel;
}

void LoadPanel::LoadDialoguePanel(const DialogueData& data) {
    SceneObject* panel = LoadPrfabFormResources("Dialoguepopup", panelParentType::normal);
    // Assigned before the null check, so a failed load clears the handle and does not leave it on
    // an earlier dialogue.
    currentDialogue = panel;
    if (!panel) return;
    StoryEvents::Bubble(data);
    if (auto* ui = panel->getComponent<IUserInterface>()) ui->Init(data);
}

void LoadPanel::ClosePrefab(SceneObject& obj) {
    // A panel closed twice in one frame is still there the second time; the test keeps its closing
    // from being reported again.
    if (!obj.destroyRequested()) StoryEvents::PanelClose(obj.name());
    engine().destroy(obj);
}

void LoadPanel::ClosePrefab(const std::string& name) {
    closeByName(*this, name);
}

void LoadPanel::NotifyMsg(const std::string& value) {
    // This neither renames the object nor closes an earlier one, so several notifications can be
    // on screen together.
    SceneObject* n = engine().resources().instantiate("Panel/" + Generic::Constants::Panel_notifyPanel,
                                                      top_piority_popupParent.get());
    if (!n) return;
    if (auto* notify = n->getComponent<Notify>()) notify->EnableText(value);
}

void LoadPanel::NotifyPanelCalled() {
    LoadPanelByName(std::string(Generic::Constants::Panel_RateUs), panelParentType::top);
}
