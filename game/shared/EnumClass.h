#pragma once
// The two enumerations of the level data. Their names are data: the dialogue
// panel matches bubble kinds by value and the mini-game handler builds
// resource paths from the MiniGametype names.

#include <cstdint>
#include <string>

#include "engine/content/field_traits.h"

class EnumClass {
  public:
    enum class DialogueType : std::int32_t {
        none = 0,
        left_speechBubble = 1,
        left_thinkBubble = 2,
        right_speechBubble = 3,
        right_thinkBubble = 4,
    };

    enum class MiniGametype : std::int32_t {
        none = 0,
        MiniGame_Infinity = 1,
        MiniGame_hitTheGreen = 2,
        FindKey_MINIGAME = 3,
        MiniGame_tapToFill = 4,
        CutTheSack_minigame = 5,
    };

    // The enumerator's name as written ("FindKey_MINIGAME"), or the number in
    // decimal for a value without one.
    static std::string name(MiniGametype type);
    static std::string name(DialogueType type);
};

// A mini-game type is read by name like any enumeration; a load's listing of
// what a template needs takes it for the template of that mini-game (see
// MiniGameHandler::templatePath), so that a level is made ready with the
// mini-games its options and script can open.
template <>
struct engine::FieldTraits<EnumClass::MiniGametype> {
    static void read(const Json& v, EnumClass::MiniGametype& out, ReadContext& ctx);
    static Json write(EnumClass::MiniGametype v, WriteContext& ctx);
};
