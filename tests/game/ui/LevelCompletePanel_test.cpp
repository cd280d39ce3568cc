/*
 * Opens the level-complete panel over the game and checks the level number it shows and what its
 * Next button sets off. The level index lives in the preferences, where the tests plant it and
 * read it back after the tap. The tap starts a chain of next level, panel closing and click
 * haptic, which is also run with the level manager taken away.
 */
#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "engine/ui/text_mesh_label.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/panels/LevelCompletePanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;

namespace {

class LevelCompletePanelTest : public testsupport::GamePlayTest {
  protected:
    // The panel is looked up by name right after loading, with no frame in between.
    LevelCompletePanel& open() {
        GameManager::Instance()->panelLoader->LoadPanelByName("LevelCompletePanel", LoadPanel::panelParentType::top);
        return *engine().find("LevelCompletePanel")->getComponent<LevelCompletePanel>();
    }
};

struct NumberCase {
    int stored;  // -1: no key
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

class LevelNumberTest : public LevelCompletePanelTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(LevelNumberTest, NamesTheLevelFromTheStoredIndex) {
    // The stored index counts from 0 and the title from 1, so 5 reads as "Level 6". With no key
    // the title is the same as for 0.
    if (GetParam().stored >= 0) Prefs::setInt("PlayerPrebs_currentLevel", GetParam().stored);
    EXPECT_EQ(open().leveltext->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Indices, LevelNumberTest,
                         testing::Values(NumberCase{-1, "Level 1"}, NumberCase{0, "Level 1"},
                                         NumberCase{5, "Level 6"}));

TEST_F(LevelCompletePanelTest, NextLoadsTheFollowingLevelThenClosesAndClicks) {
    Prefs::setInt("PlayerPrebs_currentLevel", 5);  // the last of the six levels
    step(2);
    LevelCompletePanel& panel = open();
    // The handle turns false once the object is destroyed. The panel reference must not be used
    // after that.
    Handle<SceneObject> p(panel.object());
    step(19);  // the card grows in over 0.3 s
    tap(panel.next_btn->object());
    // The panel outlives the tap itself and is gone within the next 0.2 s.
    EXPECT_TRUE(p);
    advance(0.2);
    EXPECT_FALSE(p);
    // Index 5 wraps round to 0, so the level loaded is the first one.
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
    EXPECT_EQ(engine().find("Level")->child(0)->name(), "Level_1(Clone)");
    // The next level started (its start event) before the click sound played.
    auto sent = analytics();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.back(), "start level_001");
    EXPECT_THAT(haptics(), testing::ElementsAre(HapticKind::Selection));
}

// The panel finds the level manager in the scene: without one, Next says so
// and still closes the panel with its click.
TEST_F(LevelCompletePanelTest, NextWithoutALevelManagerSaysSoAndStillCloses) {
    withoutLevels();
    step(2);
    engine().destroy(*find("LevelManager"));
    // The destroyed manager leaves the scene when the frame ends, so a frame has to pass before
    // the panel opens and Next is tapped.
    step();
    LevelCompletePanel& panel = open();
    Handle<SceneObject> p(panel.object());
    step(19);
    tap(panel.next_btn->object());
    advance(0.2);
    EXPECT_FALSE(p);
    EXPECT_EQ(log().countContaining("the scene has no LevelManager, so Next loads no level"), 1);
    EXPECT_THAT(haptics(), testing::ElementsAre(HapticKind::Selection));
}

}  // namespace
