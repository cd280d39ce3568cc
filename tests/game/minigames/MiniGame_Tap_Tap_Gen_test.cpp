// The tapping game on its real template, driving a small looping level
// cut-scene of its own: every halt needs a tap, the bar follows, and the tap
// after the last halt wins.

#include <gmock/gmock.h>

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/timeline/timeline_player.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/minigames/MiniGame_Tap_Tap_Gen.h"
#include "game/shared/ILevel.h"
#include "tests/game/minigames/support/minigame_test.h"

using namespace engine;
using testing::ElementsAre;
using Type = EnumClass::MiniGametype;

namespace {

// A level that only owns its cut-scene player.
class TapFixtureLevel : public Component, public ILevel {
  public:
    void InitLevel() override {}
    SceneObject* getObject() override { return &object(); }
    TimelinePlayer* getDirector() override { return getComponent<TimelinePlayer>(); }
};

}  // namespace

ENGINE_REFLECT_COMPONENT(TapFixtureLevel) {}

namespace {

class TapToFillTest : public testsupport::MiniGameTest {
  protected:
    TapToFillTest() {
        // Six seconds of a crate being hauled in.
        engine().resources().addFile("Timelines/Test/haul.json", R"({"duration": 6, "tracks": [
            {"object": "Crate", "position": [[0, [0, -3]], [6, [0, 3]]]}]})");
        engine().resources().addFile("Levels/Test/TapLevel.json", R"({"name": "TapLevel", "components": [
            {"type": "TapFixtureLevel"},
            {"type": "TimelinePlayer", "fields": {"playableAsset": "Timelines/Test/haul", "wrapMode": "Loop"}}],
            "children": [{"name": "Crate"}]})");
        SceneObject& gm = engine().createObject("GameManager");
        GameManager* manager = gm.addComponent<GameManager>();
        manager->setEnabled(false);  // the test loads the level itself
        LevelManager* levels = gm.addComponent<LevelManager>();
        LoadLevelPrefab* loader = gm.addComponent<LoadLevelPrefab>();
        loader->levelObject_parent = &engine().createObject("Level");
        manager->levelManager = levels;
        manager->levelPrefabLoader = loader;
        manager->miniGameHandler = handler;
        levels->levelData.levels.push_back(
            Asset<Template>(engine().resources().loadTemplate("Levels/Test/TapLevel"), "Levels/Test/TapLevel"));
        levels->LoadCurrentLevel();
        director = levels->currentLevel()->getDirector();
    }
    MiniGame_Tap_Tap_Gen& tap() { return *game->getComponent<MiniGame_Tap_Tap_Gen>(); }
    float fill() { return part("Bar/Fill").getComponent<Image>()->fillAmount(); }
    void tapTheScreen() { tapAt(uiCenter(part("TouchArea"))); }
    // Runs until the cut-scene halts again (or a limit), then a few frames more.
    void runToTheNextHalt() {
        for (int i = 0; i < 600 && director->isPlaying(); ++i) step();
        step(3);
    }
    TimelinePlayer* director = nullptr;
};

TEST_F(TapToFillTest, EveryHaltTakesATapTheBarFollowsAndTheTapAfterTheLastWins) {
    // The cut-scene has played to its end when the game opens.
    director->play();
    advance(6 - 0.2);
    handler->LoadMiniGame(
        Type::MiniGame_tapToFill, [this] { ++wins; }, "Haul the rope!");
    advance(0.2);
    game = handler->activeMiniGame;
    ASSERT_TRUE(game);
    EXPECT_FALSE(director->isPlaying());
    float end = tap().end_tStamp;
    EXPECT_NEAR(end, 6, 0.05);
    EXPECT_EQ(tap().tapAmount, 5);
    EXPECT_NEAR(tap().unitLength, end / 5, 1e-5);
    EXPECT_EQ(log().countContaining("ulength =="), 1);
    EXPECT_TRUE(part("Bar").activeSelf());
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(part("Instruction/Message").getComponent<TextMeshLabel>()->text(), "Haul the rope!");

    // Each tap moves the cut-scene on to the next mark: 0, 1/5, ..., the end.
    std::vector<float> halts, fills;
    for (int i = 0; i <= 5; ++i) {
        tapTheScreen();
        runToTheNextHalt();
        EXPECT_FALSE(director->isPlaying()) << "halt " << i;
        halts.push_back(static_cast<float>(director->time()));
        fills.push_back(fill());
    }
    for (int i = 0; i <= 5; ++i) {
        EXPECT_NEAR(halts[static_cast<std::size_t>(i)], end * static_cast<float>(i) / 5, 0.05) << "halt " << i;
        EXPECT_NEAR(fills[static_cast<std::size_t>(i)], std::min(1.0f, static_cast<float>(i + 1) / 5), 1e-5);
    }
    EXPECT_EQ(wins, 0);

    // The last tap carries the cut-scene past the end: the win follows 0.2 s later.
    tapTheScreen();
    step(6);  // a few frames to reach the end mark's far side
    EXPECT_FALSE(tap().isTapTap);
    EXPECT_EQ(wins, 0);
    advance(0.2);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(director->isPlaying()) << "the cut-scene runs on";
    tapTheScreen();
    advance(0.5);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(gameAlive());
}

TEST_F(TapToFillTest, ATapBetweenMarksChangesNothingAndTheGameNeverLeavesTheCutSceneHalted) {
    director->play();
    advance(3);
    start(Type::MiniGame_tapToFill);
    EXPECT_NEAR(tap().end_tStamp, 3.2, 0.05);
    tapTheScreen();  // back to the start: the first halt
    runToTheNextHalt();
    tapTheScreen();
    step(5);  // running towards the second mark
    int count = tap().count;
    tapTheScreen();
    EXPECT_EQ(tap().count, count);
    EXPECT_TRUE(director->isPlaying());
    runToTheNextHalt();
    EXPECT_FALSE(director->isPlaying());
    engine().destroy(*game);
    step();
    EXPECT_TRUE(director->isPlaying());
}

TEST_F(TapToFillTest, ACutSceneHeldAtItsEndStillHaltsAtEveryMarkAndCanBeWon) {
    director->wrapMode = WrapMode::Hold;
    director->play();
    advance(7);  // held at the end
    start(Type::MiniGame_tapToFill);
    EXPECT_FLOAT_EQ(tap().end_tStamp, 6);
    int taps = 0;
    while (wins == 0 && taps < 20) {
        tapTheScreen();
        ++taps;
        runToTheNextHalt();
        advance(0.3);
    }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(taps, 7);  // back to the start, five stretches, past the end
}

}  // namespace
