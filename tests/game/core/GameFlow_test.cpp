#include <gmock/gmock.h>

#include <set>
#include <typeindex>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_preparation.h"
#include "engine/content/template_preparation.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/text_mesh_label.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/MiniGameHandler.h"
#include "game/shared/ILevel.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class GameFlowTest : public testsupport::GamePlayTest {
  protected:
    LevelManager& levels() { return *GameManager::Instance()->levelManager; }
    SceneObject* levelObject() {
        SceneObject* parent = engine().find("Level");
        return parent && parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
    }
};

TEST_F(GameFlowTest, TheStoredLevelIsLoadedOneFrameAfterTheSceneStartsAndReported) {
    Prefs::setInt("PlayerPrebs_currentLevel", 1);
    step();  // the game manager starts and waits a frame
    EXPECT_EQ(levelObject(), nullptr);
    EXPECT_TRUE(analytics().empty());
    step();
    ASSERT_NE(levelObject(), nullptr);
    EXPECT_EQ(levelObject()->name(), "Level_2(Clone)");
    ASSERT_NE(levels().currentLevel(), nullptr);
    EXPECT_EQ(levels().currentLevel()->getObject(), levelObject());
    EXPECT_THAT(analytics(), ElementsAre("start level_002"));
    EXPECT_EQ(log().count("Init level called : Level_2(Clone)"), 1);
}

TEST_F(GameFlowTest, AFirstRunStartsAtLevelOne) {
    step(2);
    EXPECT_EQ(levelObject()->name(), "Level_1(Clone)");
    EXPECT_EQ(levels().GetLevelNumber(), 1);
    EXPECT_THAT(analytics(), ElementsAre("start level_001"));
}

TEST_F(GameFlowTest, AStoredIndexOutsideTheListStartsAtTheFirstLevelAndIsRewritten) {
    for (int stored : {7, -2}) {
        SCOPED_TRACE(stored);
        Prefs::setInt("PlayerPrebs_currentLevel", stored);
        levels().LoadCurrentLevel();
        step();
        EXPECT_EQ(levelObject()->name(), "Level_1(Clone)");
        EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
    }
    EXPECT_EQ(log().countContaining("outside the 6 levels"), 2);
}

TEST_F(GameFlowTest, NextLevelAfterAStoredIndexOutsideTheListGoesToTheFirstAndSaysSo) {
    step(2);
    for (int stored : {-5, INT32_MIN, 99, INT32_MAX}) {
        SCOPED_TRACE(stored);
        log().clear();
        Prefs::setInt("PlayerPrebs_currentLevel", stored);
        levels().LoadNextLevel();
        step();
        EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
        EXPECT_EQ(log().countContaining("The stored level index " + std::to_string(stored) + " is outside"), 1);
    }
}

TEST_F(GameFlowTest, CompletingShowsThePanelOnTopReportsAndPlaysTheSound) {
    step(2);
    levels().LevelComplete();
    levels().LevelComplete();  // again: the panel is replaced, the event sent twice
    step();
    SceneObject* panel = find("LevelCompletePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent()->name(), "Top");
    EXPECT_EQ(panel->parent()->childCount(), 1u);
    EXPECT_EQ(panel->findChild("Card/LevelText")->getComponent<TextMeshLabel>()->text(), "Level 1");
    EXPECT_THAT(analytics(), ElementsAre("start level_001", "complete level_001", "complete level_001"));
    std::vector<std::string> effects;
    for (const auto& s : sounds())
        if (s.find(" loop ") == std::string::npos) effects.push_back(s);  // not the music and the ambience
    EXPECT_THAT(effects, ElementsAre("Sounds/SFX_LevelComplete one-shot volume=1.00",
                                     "Sounds/SFX_LevelComplete one-shot volume=1.00"));
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::Success, HapticKind::Success));
    EXPECT_NE(levelObject(), nullptr);  // the finished level stays behind the panel
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
}

TEST_F(GameFlowTest, NextLevelWrapsAfterTheLastAndReplacesTheLevelAtTheEndOfTheFrame) {
    Prefs::setInt("PlayerPrebs_currentLevel", 5);
    step(2);
    Handle<SceneObject> old(levelObject());
    levels().LoadNextLevel();
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
    EXPECT_TRUE(old);  // both exist for the rest of the frame
    EXPECT_EQ(engine().find("Level")->childCount(), 2u);
    step();
    EXPECT_FALSE(old);
    EXPECT_EQ(levelObject()->name(), "Level_1(Clone)");
    EXPECT_THAT(analytics(), ElementsAre("start level_006", "start level_001"));
}

// No level is built in the middle of play: the one the scene starts with is
// made ready by the scene's load, each next one while the level before it
// plays.
TEST_F(GameFlowTest, EachLevelIsMadeReadyBeforeItIsNeeded) {
    SceneLoader& scenes = engine().scenes();
    {
        auto first = scenes.takePreparedTemplate("Levels/Level_1");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isDone());
    }
    step(2);
    ASSERT_EQ(levelObject()->name(), "Level_1(Clone)");
    step(3);
    std::shared_ptr<TemplatePreparation> next = scenes.prepareTemplate("Levels/Level_2");
    EXPECT_GT(next->progress(), 0.0f) << "under way since the level started";
    next->finish();
    levels().LoadNextLevel();
    step();
    EXPECT_EQ(levelObject()->name(), "Level_2(Clone)");
    EXPECT_EQ(scenes.takePreparedTemplate("Levels/Level_2"), nullptr) << "the level took what was made for it";
    EXPECT_NE(scenes.takePreparedTemplate("Levels/Level_3"), nullptr);
    EXPECT_THAT(log().texts(LogLevel::Error), testing::IsEmpty());
}

// The gameplay scene in an engine that keeps its assets to itself, as the
// game's one engine does: engines of a test process share what they load
// from disk, and an asset shared so is never let go.
class OwnAssetsGameFlowTest : public GameFlowTest {
  protected:
    OwnAssetsGameFlowTest() {
        engine().resources().setSharedAcrossEngines(false);
        engine().resources().addFile("Tests/own_assets.json",
                                     "{}");  // a shadowed file: nothing read from the shared store
        engine().scenes().takePreparedTemplate("Levels/Level_1");  // made from the shared store
        if (!engine().scenes().loadSceneNow(engine().scenes().buildIndexOf("GamePlay")))
            ADD_FAILURE() << "the gameplay scene did not load";
    }
};

// Each level comes with the mini-games its options and its script can open,
// their sprites among them, and lets them go with it: of a game, what no
// other level and not the scene needs is loaded neither before its level is
// made ready nor after that level is gone.
TEST_F(OwnAssetsGameFlowTest, ALevelComesWithItsMiniGamesAndLetsThemGoWithIt) {
    ResourceStore& store = engine().resources();
    using Key = std::pair<std::type_index, std::string>;
    auto onlyFor = [&](const std::string& game, int level) {
        std::set<Key> others;
        for (const auto& r : listNeeds(engine(), "Scenes/GamePlay")) others.insert({r.type, r.path});
        for (int l = 1; l <= 6; ++l)
            if (l != level)
                for (const auto& r : listNeeds(engine(), "Levels/Level_" + std::to_string(l)))
                    others.insert({r.type, r.path});
        std::vector<Key> own;
        for (const auto& r : listNeeds(engine(), game))
            if (!others.count({r.type, r.path})) own.push_back({r.type, r.path});
        return own;
    };
    auto held = [&](const std::vector<Key>& keys) {
        std::vector<std::string> out;
        for (const auto& [type, path] : keys)
            if (store.holds(type, path)) out.push_back(path);
        return out;
    };
    const auto catchTheLoaf = onlyFor("Prefabs/MiniGames/MiniGame_hitTheGreen", 1);
    const auto findTheKey = onlyFor("Prefabs/MiniGames/FindKey_MINIGAME", 2);
    ASSERT_GT(catchTheLoaf.size(), 1u) << "the game's template and at least one drawing of its own";
    ASSERT_GT(findTheKey.size(), 1u);

    // The scene's load made Level 1 ready, with its game and nothing of Level 2's.
    EXPECT_EQ(held(catchTheLoaf).size(), catchTheLoaf.size());
    EXPECT_THAT(held(findTheKey), testing::IsEmpty());
    step(2);
    ASSERT_EQ(levelObject()->name(), "Level_1(Clone)");
    engine().scenes().prepareTemplate("Levels/Level_2")->finish();
    EXPECT_EQ(held(findTheKey).size(), findTheKey.size());

    levels().LoadNextLevel();
    step(2);  // the old level is freed at the end of the first, what it held at the end of the next
    ASSERT_EQ(levelObject()->name(), "Level_2(Clone)");
    EXPECT_THAT(held(catchTheLoaf), testing::IsEmpty());
    EXPECT_EQ(held(findTheKey).size(), findTheKey.size()) << "kept while its level plays";
    EXPECT_THAT(log().texts(LogLevel::Warning), testing::IsEmpty());
}

// A game no level made ready still opens, loaded then, and says so.
TEST_F(GameFlowTest, AMiniGameItsLevelDidNotMakeReadyIsLoadedWhenOpenedWithAWarning) {
    step(2);
    MiniGameHandler& games = *GameManager::Instance()->miniGameHandler;
    games.LoadMiniGame(EnumClass::MiniGametype::CutTheSack_minigame, nullptr, "Cut on dotted lines");
    step(15);
    ASSERT_NE(games.activeMiniGame.get(), nullptr);
    EXPECT_EQ(games.activeMiniGame->name(), "CutTheSack_minigame(Clone)");
    EXPECT_THAT(log().texts(LogLevel::Warning),
                ElementsAre("Level 1 opens the mini-game CutTheSack_minigame, which was not made ready with it; "
                            "loading it now."));
}

// Level 3's cut-scene halts and cues the hauling clip: the clip is made ready
// with the level instead of loaded when the cut-scene gets there.
TEST_F(GameFlowTest, LevelThreesHaulingClipIsReadyBeforeTheLevelPlays) {
    const std::type_index timeline = typeid(TimelineAsset);
    step(2);
    EXPECT_FALSE(engine().resources().holds(timeline, "Timelines/Level_3/haul"));
    engine().scenes().prepareTemplate("Levels/Level_3")->finish();
    EXPECT_TRUE(engine().resources().holds(timeline, "Timelines/Level_3/haul"));
    Prefs::setInt("PlayerPrebs_currentLevel", 2);
    levels().LoadCurrentLevel();
    step(3);
    ASSERT_EQ(levelObject()->name(), "Level_3(Clone)");
    EXPECT_TRUE(engine().resources().holds(timeline, "Timelines/Level_3/haul")) << "held by the level's binding";
}

TEST_F(GameFlowTest, ProgressPersistsAcrossARestart) {
    auto store = std::make_shared<MemoryPreferenceBackend::Shared>();
    for (int run = 0; run < 3; ++run) {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<MemoryPreferenceBackend>(store);
        restartEngine(std::move(c));
        Services::of(engine()).useRecorders();
        ASSERT_TRUE(engine().scenes().loadSceneNow(engine().scenes().buildIndexOf("GamePlay")));
        step(2);
        EXPECT_EQ(levelObject()->name(), "Level_" + std::to_string(run + 1) + "(Clone)");
        levels().LoadNextLevel();  // quit while the next level plays
        step();
    }
}

TEST_F(GameFlowTest, ASavedIndexTakesEffectAtTheNextLoad) {
    step(2);
    auto& o = engine().createObject("Test");
    auto* t = o.addComponent<TestScript>();
    t->levelIndex = 5;
    t->SaveLevelIndexToPlayerprefs();
    EXPECT_EQ(levelObject()->name(), "Level_1(Clone)");
    levels().LevelComplete();
    step();
    EXPECT_EQ(find("LevelCompletePanel")->findChild("Card/LevelText")->getComponent<TextMeshLabel>()->text(),
              "Level 6");
    levels().LoadNextLevel();  // 5 + 1 wraps past the six levels
    step();
    EXPECT_EQ(levelObject()->name(), "Level_1(Clone)");
}

// The level list names its templates by path; a path without a template is
// a content error where the list is read, though the template itself loads
// only when its level does.
TEST_F(GameFlowTest, ALevelListEntryWithoutATemplateIsReportedWhereTheListIsRead) {
    engine().resources().addFile("Test/Levels.json", R"({"name": "Levels", "components": [{"type": "LevelManager",
        "fields": {"levelData": {"levels": ["Levels/Level_1", "Levels/Nowhere"]}}}]})");
    EXPECT_EQ(engine().resources().loadTemplate("Test/Levels"), nullptr);
    EXPECT_EQ(
        log().countContaining("/components/0/fields/levelData/levels/1: there is no level template 'Levels/Nowhere'"),
        1);
}

}  // namespace
