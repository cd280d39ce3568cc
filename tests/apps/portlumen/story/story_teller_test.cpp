/*
 * Checks the line of story text that StoryTeller::line makes of a single game event, and that some
 * events give none. The cases are plain data and need no running engine.
 */
#include <gmock/gmock.h>

#include "apps/portlumen/story/story_teller.h"

using engine::GameEvent;

namespace {

struct Told {
    GameEvent event;
    // No value means that the event is left out of the story, which is different from an empty
    // line.
    std::optional<std::string> line;
};

void PrintTo(const Told& t, std::ostream* os) {
    *os << t.event.kind;
}

class StoryTellerTest : public testing::TestWithParam<Told> {};

TEST_P(StoryTellerTest, TellsEachMomentOnOneLine) {
    EXPECT_EQ(StoryTeller::line(GetParam().event), GetParam().line);
}

// The third value of an event is its time in seconds, cut down to whole ones: 9.9 is told as 0:09
// and 75 as 1:15. An empty speaker becomes "Someone", and the type NewGame is told as it stands,
// while FindKey_MINIGAME gets a readable name.
INSTANTIATE_TEST_SUITE_P(
    Moments, StoryTellerTest,
    testing::Values(
        Told{{"level_start", 2, 0.03, {{"level", 1}, {"title", "The Stray"}}}, "  0:00  Level 1: The Stray"},
        Told{{"bubble", 600, 9.9, {{"kind", "left_thinkBubble"}, {"speaker", "Mira"}, {"text", "A cat?"}}},
             "  0:09    Mira thinks: \"A cat?\""},
        Told{{"bubble", 1, 75, {{"kind", "right_speechBubble"}, {"speaker", ""}, {"text", "Hello"}}},
             "  1:15    Someone says: \"Hello\""},
        Told{{"choice_shown", 1, 0, {{"options", {"Bicycle", "Ask Pip"}}}},
             "  0:00    Options: \"Bicycle\" | \"Ask Pip\""},
        Told{{"choice_picked", 1, 0, {{"index", 1}, {"text", "Ask Pip"}}}, "  0:00    Picked: \"Ask Pip\""},
        Told{{"minigame_start", 1, 0, {{"type", "FindKey_MINIGAME"}, {"message", "Choose the correct key."}}},
             "  0:00    Mini-game: find the key - \"Choose the correct key.\""},
        Told{{"minigame_won", 1, 0, {{"type", "NewGame"}}}, "  0:00    Won: NewGame."},
        Told{{"level_complete", 1, 61, {{"level", 6}}}, "  1:01  Level 6 complete."},
        Told{{"sound", 1, 0, {{"clip", "Sounds/SFX_ButtonClick"}}}, std::nullopt},
        Told{{"panel_open", 1, 0, {{"name", "ChoicePanel"}}}, std::nullopt}));

}  // namespace
