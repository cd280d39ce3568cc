/*
 * Checks how the panel loader opens, replaces and closes panels by name, and on which canvas layer
 * it puts them. A replaced or closed panel is only marked for destruction and stays in the scene
 * until the frame ends. Several tests therefore work within one frame, where the old and new
 * panels of one name exist together, and then step to see what is left. The remaining tests cover
 * the dialogue's contents, a missing template and the timing of notifications.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "game/core/GameManager.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/DialoguePanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/Notify.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;
using Parent = LoadPanel::panelParentType;

namespace {

class LoadPanelTest : public testsupport::GamePlayTest {
  protected:
    LoadPanelTest() { withoutLevels(); }
    LoadPanel& panels() { return *GameManager::Instance()->panelLoader; }
    // Counts over the three layers, skipping panels already marked for destruction, which are
    // still children until the frame ends. All three layers have to exist, as the result of find()
    // is used unchecked.
    int livingNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* layer : {engine().find("PanelCanvas/Normal"), engine().find("PanelCanvas/Top"),
                                   engine().find("PanelCanvas/UnderDef")})
            for (SceneObject* c : layer->children()) n += c->name() == name && !c->destroyRequested();
        return n;
    }
};

TEST_F(LoadPanelTest, OpeningAPanelAgainReplacesTheOpenOne) {
    SceneObject* first = panels().LoadandReturnPanelByName("ChoicePanel", Parent::normal);
    SceneObject* second = panels().LoadandReturnPanelByName("ChoicePanel", Parent::normal);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "ChoicePanel");
    // No step has run yet, so first is still a valid pointer and can be asked about its state.
    EXPECT_TRUE(first->destroyRequested());
    Handle<SceneObject> h(second);
    step();
    EXPECT_EQ(livingNamed("ChoicePanel"), 1);
    EXPECT_TRUE(h);
    // The search by name has to give the new panel once the old one is gone.
    EXPECT_EQ(engine().find("ChoicePanel"), second);
}

TEST_F(LoadPanelTest, ClosingByNameFindsThePanelMeantToBeOpenInTheSameFrame) {
    DialogueData line;
    line.dialogueType = EnumClass::DialogueType::left_speechBubble;
    panels().LoadDialoguePanel(line);
    step();
    panels().ClosePrefab(std::string("Dialoguepopup"));
    panels().LoadDialoguePanel(line);  // the old one is still there until the frame ends
    // Two objects have this name now, one already closed and one just opened. The call has to pick
    // the second. Closing the first again would leave a bubble open after the step.
    panels().ClosePrefab(std::string("Dialoguepopup"));
    step();
    SceneObject* left = engine().find("Dialoguepopup");
    EXPECT_EQ(left, nullptr) << (left ? left->parent()->name() : "");
    panels().ClosePrefab(std::string("Dialoguepopup"));  // nothing open: harmless
    step();
}

TEST_F(LoadPanelTest, AnUnrelatedObjectOfThePanelsNameIsReplacedToo) {
    // Made at the root of the scene, not on a panel layer, so it shows that replacing goes by name
    // and not by place.
    Handle<SceneObject> stray(engine().createObject("RateUs"));
    panels().NotifyPanelCalled();
    step();
    EXPECT_FALSE(stray);
    SceneObject* rate = engine().find("RateUs");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->parent()->name(), "Top");
}

// The type is a plain int so that values outside the enum can be tried as well.
struct ParentCase {
    int type;
    const char* layer;
};

void PrintTo(const ParentCase& c, std::ostream* os) {
    *os << c.type << " -> " << c.layer;
}

class PanelParentTest : public LoadPanelTest, public testing::WithParamInterface<ParentCase> {};

TEST_P(PanelParentTest, EachTypeHasItsLayer) {
    panels().LoadPanelByName("LevelCompletePanel", static_cast<Parent>(GetParam().type));
    SceneObject* p = engine().find("LevelCompletePanel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent()->name(), GetParam().layer);
}

// 0, 1 and 2 each have a layer. Anything else, here 7 and -1, lands on UnderDef.
INSTANTIATE_TEST_SUITE_P(Types, PanelParentTest,
                         testing::Values(ParentCase{0, "Normal"}, ParentCase{1, "UnderDef"}, ParentCase{2, "Top"},
                                         ParentCase{7, "UnderDef"}, ParentCase{-1, "UnderDef"}));

TEST_F(LoadPanelTest, TheDialoguePanelGetsItsLineAndBecomesCurrent) {
    DialogueData line;
    line.dialogueType = EnumClass::DialogueType::right_speechBubble;
    line.speakerName = "Ana";
    line.speakerDialogue = "That's Pip.";
    panels().LoadDialoguePanel(line);
    // Kept as a raw pointer, which holds only because no frame passes before the last use of
    // first.
    SceneObject* first = panels().currentDialogue.get();
    line.speakerDialogue = "He picks his friends.";
    panels().LoadDialoguePanel(line);
    SceneObject* second = panels().currentDialogue.get();
    // The old panel still exists when the new one is made, so the two addresses are bound to
    // differ.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->destroyRequested());
    // The template has a child for each dialogue type, named after it. The text is read from the
    // one that matches the line's type.
    auto* bubble = second->findChild("Container/right_speechBubble")->getComponent<POPupTypeClass>();
    EXPECT_EQ(bubble->dialogueText->text(), "He picks his friends.");
    EXPECT_EQ(bubble->speekerNameText->text(), "Ana");
}

TEST_F(LoadPanelTest, AMissingTemplateIsAnErrorAndNoPanel) {
    // The loader returns null and logs the path it tried, so a caller that uses the returned panel
    // has to check it.
    EXPECT_EQ(panels().LoadandReturnPanelByName("Shop", Parent::top), nullptr);
    EXPECT_EQ(log().countContaining("there is no template 'Prefabs/UI/Shop'"), 1);
    EXPECT_EQ(engine().find("Shop"), nullptr);
}

TEST_F(LoadPanelTest, NotificationsRiseAndVanishOnTheirOwnClocks) {
    panels().NotifyMsg("Parcel delivered!");
    advance(0.5);
    panels().NotifyMsg("Pip followed you.");
    // Handles, not pointers, because the notifications destroy themselves while the test still
    // asks about them.
    std::vector<Handle<SceneObject>> shown;
    for (SceneObject* c : engine().find("PanelCanvas/Top")->children()) shown.emplace_back(*c);
    // Unlike named panels, a second notification does not replace the first, and both are on the
    // layer together.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getComponent<Notify>()->notifyMsg_normaltext->text(), "Parcel delivered!");
    EXPECT_EQ(shown[0]->name(), "NotifyPanel(Clone)");
    advance(0.3);  // 0.8 s after the first
    EXPECT_NEAR(shown[0]->transform().localPosition().y, 300, 1e-3);
    // The second is only 0.3 s old here and still rising, so the two do not share a clock.
    EXPECT_LT(shown[1]->transform().localPosition().y, 300);
    // Stops one frame short of 1.0 s after the first call, to pin its end to a single frame.
    advance(0.2 - 1.0 / 60);
    EXPECT_TRUE(shown[0]);
    step();  // 1.0 s after the first call
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);
    // Brings the second to 1.0 s after its own call.
    advance(0.5);
    EXPECT_FALSE(shown[1]);
}

}  // namespace
