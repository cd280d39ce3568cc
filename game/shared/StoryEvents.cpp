/*
 * Turns story moments into named engine events with a few key and value fields. The methods keep
 * no state and do not check their order, so the callers decide when a moment has happened. Level
 * start alone searches the level object, for a title to send along.
 */
#include "game/shared/StoryEvents.h"

#include "engine/core/scene_object.h"
#include "engine/events/events.h"
#include "engine/ui/text_mesh_label.h"
#include "game/shared/LevelData.h"

using engine::Events;

namespace {
// The first label that matches wins, by its own object's name or its direct parent's; a label
// nested deeper under "Title" is passed over. The separator and its space take three bytes in
// UTF-8, hence the skip of 3. The limit of 12 keeps a dot later in a title from cutting it: in
// "Level 4 · The Lantern Festival" it stands at byte 8.
std::string titleOf(const engine::SceneObject& level) {
    for (const auto* label : level.getComponentsInChildren<engine::TextMeshLabel>(true)) {
        if (label->object().name() != "Title" &&
            (!label->object().parent() || label->object().parent()->name() != "Title"))
            continue;
        // In English whatever the language shown: what the events tell stays comparable.
        std::string text = label->line().empty() ? label->text() : label->line().source;
        // "1 · The Stray", "Level 4 · The Lantern Festival": the number is the event's own.
        if (std::size_t dot = text.find("\u00b7 "); dot != std::string::npos && dot < 12) text = text.substr(dot + 3);
        return text;
    }
    std::string name = level.name();
    // "(Clone)" is 7 characters long. A name that is nothing else is kept, so the title does not
    // become empty.
    if (name.size() > 7 && name.ends_with("(Clone)")) name.resize(name.size() - 7);
    return name;
}
}  // namespace

void StoryEvents::LevelStart(int levelNumber, const engine::SceneObject& level) {
    Events::report("level_start", {{"level", levelNumber}, {"title", titleOf(level)}});
}

void StoryEvents::LevelComplete(int levelNumber) {
    Events::report("level_complete", {{"level", levelNumber}});
}

void StoryEvents::Bubble(const DialogueData& data) {
    Events::report(
        "bubble",
        {{"kind", EnumClass::name(data.dialogueType)}, {"speaker", data.speakerName}, {"text", data.speakerDialogue}});
}

void StoryEvents::ChoiceShown(const std::vector<std::string>& options) {
    Events::report("choice_shown", {{"options", options}});
}

void StoryEvents::ChoicePicked(int index, const std::string& text) {
    Events::report("choice_picked", {{"index", index}, {"text", text}});
}

void StoryEvents::MiniGameStart(EnumClass::MiniGametype type, const std::string& message) {
    Events::report("minigame_start", {{"type", EnumClass::name(type)}, {"message", message}});
}

void StoryEvents::MiniGameWon(EnumClass::MiniGametype type) {
    Events::report("minigame_won", {{"type", EnumClass::name(type)}});
}

void StoryEvents::PanelOpen(const std::string& name) {
    Events::report("panel_open", {{"name", name}});
}

void StoryEvents::PanelClose(const std::string& name) {
    Events::report("panel_close", {{"name", name}});
}
