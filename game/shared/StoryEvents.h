#pragma once
// The story's moments as game events (engine/events/events.h), for the
// program's trace and its terminal story: one call per moment, made where the
// moment happens. The panel loader reports bubbles and panels, the choice
// panel the options shown and picked, the mini-game handler a game's start
// and win, the level manager a level's start and end; a level script needs to
// call these only for a moment that bypasses them.

#include <string>
#include <vector>

#include "game/shared/EnumClass.h"

class Choices;
class DialogueData;
namespace engine {
class SceneObject;
}

class StoryEvents {
  public:
    // The title is the text of the level's label named "Title" (a leading
    // "1 · " dropped), else the level object's name without "(Clone)".
    static void LevelStart(int levelNumber, const engine::SceneObject& level);
    static void LevelComplete(int levelNumber);
    // A bubble opened: its kind, speaker and text.
    static void Bubble(const DialogueData& data);
    // The option texts in the order of the buttons on screen.
    static void ChoiceShown(const std::vector<std::string>& options);
    // `index` as the choice panel reports it: the option's shown position.
    static void ChoicePicked(int index, const std::string& text);
    static void MiniGameStart(EnumClass::MiniGametype type, const std::string& message);
    static void MiniGameWon(EnumClass::MiniGametype type);
    static void PanelOpen(const std::string& name);
    static void PanelClose(const std::string& name);
};
