#include <gmock/gmock.h>

#include "engine/input/input_system.h"
#include "engine/storage/preferences.h"
#include "engine/timeline/timeline_player.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/minigames/MiniGame_Tap_Tap_Gen.h"
#include "game/shared/ILevel.h"
#include "tests/game/levels/level_test.h"

using namespace engine;

namespace {

// Level 3's "Tie the boat" with the real tapping game: the clip on screen
// when the choice point opens halts at its end and cues the hauling clip, so
// the first tap starts the hauling from its beginning and each later tap
// hauls the rope in by one stretch, until the boat is in.
class Level3HaulTest : public leveltest::LevelTest {};

TEST_F(Level3HaulTest, EachTapHaulsTheRopeInAStretchUntilTheBoatIsIn) {
    Prefs::setInt("PlayerPrebs_currentLevel", 2);
    watch();
    ASSERT_TRUE(runUntil("choices [", 60));
    ASSERT_EQ(traced("clip ").back().substr(traced("clip ").back().find("clip ")), "clip Timelines/Level_3/pull");
    step(60);
    pick("Tie the boat");
    advance(0.5);
    SceneObject* game = GameManager::Instance()->miniGameHandler->activeMiniGame.get();
    ASSERT_NE(game, nullptr);
    // The handler removes the game half a second after it is won.
    Handle<MiniGame_Tap_Tap_Gen> tapping(game->getComponent<MiniGame_Tap_Tap_Gen>());
    ASSERT_TRUE(tapping);
    const int stretches = tapping->tapAmount;
    TimelinePlayer& director = *GameManager::Instance()->levelManager->currentLevel()->getDirector();
    EXPECT_EQ(director.state(), PlayState::Paused);
    EXPECT_GT(tapping->end_tStamp, 3.0f) << "the span is the held clip, up to its end";

    InputSimulator& input = engine().system<InputSystem>().simulator();
    std::vector<double> halts;
    int taps = 0;
    bool won = false;
    for (; taps < 20 && !won; ++taps) {
        input.tap({540, 960});
        step(input.framesQueued());
        for (int f = 0; f < 90 && director.isPlaying(); ++f) step();
        if (director.state() == PlayState::Paused) halts.push_back(director.time());
        won = !tapping || !tapping->isTapTap;
    }
    EXPECT_EQ(traced("clip Timelines/Level_3/haul").size(), 1u);
    ASSERT_TRUE(won) << "the game was not won";
    // Halts at 0 and at each of the stretches up to the end of the span; the
    // tap after the last one wins.
    ASSERT_EQ(halts.size(), static_cast<std::size_t>(stretches + 1));
    EXPECT_LT(halts.front(), 0.05);
    for (std::size_t i = 1; i < halts.size(); ++i) EXPECT_GT(halts[i], halts[i - 1]);
    EXPECT_EQ(taps, stretches + 2);
    bool tied = !traced("clip Timelines/Level_3/tie_knot").empty() || runUntil("clip Timelines/Level_3/tie_knot", 5);
    EXPECT_TRUE(tied) << "the option's clips follow the win";
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty()) << log().texts(LogLevel::Warning).front();
}

}  // namespace
