#pragma once
// The records that describe a level's story. They carry no behaviour; the
// level runner plays them. Each level object holds its own copies.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/handle.h"
#include "engine/timeline/timeline_asset.h"
#include "game/shared/EnumClass.h"

namespace engine {
class SceneObject;
}

// One speech or thought bubble.
class DialogueData {
  public:
    EnumClass::DialogueType dialogueType = EnumClass::DialogueType::none;
    std::string speakerName;
    std::string speakerDialogue;
    // Line ids of the two texts (the English above is their source).
    std::string speakerName_line;
    std::string speakerDialogue_line;
    // A UI element of the level; the bubble goes to its local x and y.
    engine::Handle<engine::SceneObject> screenPos;
    float scaleMultiplyer = 1;
};

// One cut-scene clip of a sequence, with an optional bubble.
class PlayableData {
  public:
    engine::Asset<engine::TimelineAsset> playableClip;
    float dialogueDelay = 0;  // seconds of scaled time after the clip starts
    float dialogueHold = 0;   // seconds of scaled time beyond the clip's duration
    DialogueData dialogueData;
};

// One option of a choice point.
class Choices {
  public:
    int index = 0;  // position after the last shuffle; set by the runner
    std::string choiceText;
    bool isCorrectOption = false;  // authored; nothing reads it
    EnumClass::MiniGametype minigame = EnumClass::MiniGametype::none;
    std::vector<PlayableData> playables;
    std::string miniGame_msg;
    std::string choiceText_line;  // line ids of the two texts
    std::string miniGame_msg_line;
};

// One choice point.
class ChoiceData {
  public:
    DialogueData dialogueData;
    std::vector<Choices> choices;
};
