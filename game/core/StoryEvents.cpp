/*
 * Turns moments of the story into named engine events with small key-value payloads. Each method
 * makes one Events::report call and keeps no state, so events go out in the order the callers make
 * them. Event names and keys are plain strings that whoever reads the events must match exactly.
 */
#include "core/StoryEvents.h"

#include "engine/core/events.h"
#include "levels/LevelData.h"

using engine::Events;

void StoryEvents::LevelStart(int levelNumber, const std::string& title) {
    Events::report("level_start", {{"level", levelNumber}, {"title", title}});
}

void StoryEvents::LevelComplete(int levelNumber) { Events::report("level_complete", {{"level", levelNumber}}); }

// The kind is sent as the enum's name rather than its number, as in the mini-game events.
void StoryEvents::Bubble(const DialogueData& data) {
    Events::report("bubble", {{"kind", EnumClass::name(data.dialogueType)},
                              {"speaker", data.speakerName},
                              {"text", data.speakerDialogue}});
}

void StoryEvents::ChoiceShown(const std::vector<std::string>& options) {
    Events::report("choice_shown", {{"options", options}});
}

// The index is passed on as given, with the text beside it.
void StoryEvents::ChoicePicked(int index, const std::string& text) {
    Events::report("choice_picked", {{"index", index}, {"text", text}});
}

void StoryEvents::MiniGameStart(EnumClass::MiniGametype type, const std::string& message) {
    Events::report("minigame_start", {{"type", EnumClass::name(type)}, {"message", message}});
}

void StoryEvents::MiniGameWon(EnumClass::MiniGametype type) {
    Events::report("minigame_won", {{"type", EnumClass::name(type)}});
}

void StoryEvents::PanelOpen(const std::string& name) { Events::report("panel_open", {{"name", name}}); }

void StoryEvents::PanelClose(const std::string& name) { Events::report("panel_close", {{"name", name}}); }
