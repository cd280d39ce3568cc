/*
 * Registers the story records and their two enums with the engine's reflection, so that content
 * can fill them by name. The enum tables pair a spelling with an enumerator, the record tables a
 * field name with a member. The records nest: ChoiceData holds Choices, which hold PlayableData,
 * which holds DialogueData. These strings are the contract with authored data, so renaming one
 * cuts off content that still uses the old name.
 */
#include "game/shared/LevelData.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_ENUM_AS(EnumClass::DialogueType, "DialogueType",
                       {{"none", EnumClass::DialogueType::none},
                        {"left_speechBubble", EnumClass::DialogueType::left_speechBubble},
                        {"left_thinkBubble", EnumClass::DialogueType::left_thinkBubble},
                        {"right_speechBubble", EnumClass::DialogueType::right_speechBubble},
                        {"right_thinkBubble", EnumClass::DialogueType::right_thinkBubble}});

// Each string repeats its enumerator letter for letter, mixed styles included. A new mini-game
// needs a row here before content can name it.
ENGINE_REFLECT_ENUM_AS(EnumClass::MiniGametype, "MiniGametype",
                       {{"none", EnumClass::MiniGametype::none},
                        {"MiniGame_Infinity", EnumClass::MiniGametype::MiniGame_Infinity},
                        {"MiniGame_hitTheGreen", EnumClass::MiniGametype::MiniGame_hitTheGreen},
                        {"FindKey_MINIGAME", EnumClass::MiniGametype::FindKey_MINIGAME},
                        {"MiniGame_tapToFill", EnumClass::MiniGametype::MiniGame_tapToFill},
                        {"CutTheSack_minigame", EnumClass::MiniGametype::CutTheSack_minigame}});

ENGINE_REFLECT_RECORD(DialogueData) {
    type.field("dialogueType", &DialogueData::dialogueType);
    type.field("speakerName", &DialogueData::speakerName);
    type.field("speakerDialogue", &DialogueData::speakerDialogue);
    type.field("speakerName_line", &DialogueData::speakerName_line);
    type.field("speakerDialogue_line", &DialogueData::speakerDialogue_line);
    type.field("screenPos", &DialogueData::screenPos);
    type.field("scaleMultiplyer", &DialogueData::scaleMultiplyer);
}

ENGINE_REFLECT_RECORD(PlayableData) {
    type.field("playableClip", &PlayableData::playableClip);
    // Both times carry the engine's range for seconds along with the member.
    type.field("dialogueDelay", &PlayableData::dialogueDelay, engine::ranges::kSeconds);
    type.field("dialogueHold", &PlayableData::dialogueHold, engine::ranges::kSeconds);
    type.field("dialogueData", &PlayableData::dialogueData);
}

ENGINE_REFLECT_RECORD(Choices) {
    // The runner sets this one after a shuffle, unlike the authored fields beside it.
    type.field("index", &Choices::index);
    type.field("choiceText", &Choices::choiceText);
    type.field("isCorrectOption", &Choices::isCorrectOption);
    type.field("minigame", &Choices::minigame);
    type.field("playables", &Choices::playables);
    type.field("miniGame_msg", &Choices::miniGame_msg);
    type.field("choiceText_line", &Choices::choiceText_line);
    type.field("miniGame_msg_line", &Choices::miniGame_msg_line);
}

ENGINE_REFLECT_RECORD(ChoiceData) {
    type.field("dialogueData", &ChoiceData::dialogueData);
    type.field("choices", &ChoiceData::choices);
}
