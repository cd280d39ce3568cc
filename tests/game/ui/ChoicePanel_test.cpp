/*
 * Opens the choice panel through the game's panel loader, taps its buttons and checks what reaches
 * the callbacks. The fixture's open() gives each text to the button of the same position and
 * records the picks, so a test can compare the index reported with the button tapped. A pick also
 * disables input for a 0.2 s press effect, after which the panel is destroyed, so tests watch it
 * through a Handle.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "game/core/GameManager.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class ChoicePanelTest : public testsupport::GamePlayTest {
  protected:
    ChoicePanelTest() { withoutLevels(); }
    ChoicePanel& open(std::vector<std::string> texts) {
        SceneObject* p = GameManager::Instance()->panelLoader->LoadandReturnPanelByName(
            "ChoicePanel", LoadPanel::panelParentType::normal);
        EXPECT_NE(p, nullptr);
        ChoicePanel& panel = *p->getComponent<ChoicePanel>();
        options.clear();
        // The options are all stored before the first one is handed to a button. With both steps
        // in one loop, a later push_back could move the vector's elements and invalidate
        // references already passed out.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Choices c;
            c.choiceText = texts[i];
            c.index = static_cast<int>(i);
            options.push_back(c);
        }
        for (std::size_t i = 0; i < options.size(); ++i)
            panel.AssignPropertiesToButton(static_cast<int>(i), options[i], [this](int index) {
                // Both vectors grow together, so pickedAt[i] is the frame in which picked[i] was
                // reported.
                picked.push_back(index);
                pickedAt.push_back(frame());
            });
        return panel;
    }
    // at() throws for a position the panel has no button for, so a template with too few buttons
    // fails clearly.
    SceneObject& button(ChoicePanel& p, std::size_t i) { return p.choice_btns.at(i)->object(); }
    std::string label(ChoicePanel& p, std::size_t i) {
        return button(p, i).child(0)->getComponent<TextMeshLabel>()->text();
    }
    std::vector<Choices> options;
    std::vector<int> picked;
    std::vector<std::uint64_t> pickedAt;
};

TEST_F(ChoicePanelTest, EachButtonShowsItsOptionAndReportsItsIndex) {
    ChoicePanel& p = open({"Share your bread", "Shoo it away", "Ask Ana"});
    step();
    EXPECT_EQ(label(p, 0), "Share your bread");
    EXPECT_EQ(label(p, 2), "Ask Ana");
    tap(button(p, 2));
    EXPECT_THAT(picked, ElementsAre(2));
    EXPECT_EQ(log().count("2"), 1);  // the index is written to the log
}

TEST_F(ChoicePanelTest, APickLocksInputForTheEffectThenThePanelClosesWithTheClick) {
    ChoicePanel& p = open({"A", "B", "C"});
    step();
    // The panel is destroyed during this test, after which `p` must not be used. The handle turns
    // false instead and can still be asked.
    Handle<SceneObject> panel(p.object());
    SceneObject& second = button(p, 1);
    tap(button(p, 0));
    std::uint64_t clicked = pickedAt.at(0);
    UIInputDispatcher* input = UIInputDispatcher::current();
    EXPECT_FALSE(input->enabled());
    tap(second);  // inside the 0.2 s: lands nowhere
    EXPECT_THAT(picked, ElementsAre(0));
    EXPECT_TRUE(panel);
    while (frame() < clicked + 12) step();
    EXPECT_TRUE(input->enabled());
    EXPECT_FALSE(panel);
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::Selection));
    // Only button clicks are kept, so other sounds in the record do not matter. Exactly one must
    // remain, as the second tap may not click either.
    std::vector<std::string> clicks;
    for (const auto& s : sounds())
        if (s.find("ButtonClick") != std::string::npos) clicks.push_back(s);
    EXPECT_THAT(clicks, ElementsAre("Sounds/SFX_ButtonClick one-shot volume=0.80"));
}

TEST_F(ChoicePanelTest, BackgroundsAreShuffledAtEveryOpening) {
    auto order = [&](ChoicePanel& p) {
        std::vector<std::string> colours;
        for (std::size_t i = 0; i < p.choice_btns.size(); ++i) {
            Color c = p.choice_btns[i]->getComponent<Image>()->color();
            colours.push_back(std::to_string(c.r) + "," + std::to_string(c.g));
        }
        return colours;
    };
    // A set keeps each distinct order once, so more than one element proves that the order
    // changed. With three distinct colours and an even shuffle, eight equal orders in a row have a
    // chance of about 1 in 280,000.
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 8; ++i) {
        ChoicePanel& p = open({"A", "B", "C"});
        seen.insert(order(p));
        EXPECT_EQ(label(p, 0), "A");  // the options keep their places
        step();
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ChoicePanelTest, AButtonWithoutAnOptionOnlyClosesThePanel) {
    ChoicePanel& p = open({"Only one"});
    step();
    Handle<SceneObject> panel(p.object());
    // Only button 0 was given an option and a callback. The third still runs the press effect, and
    // 0.3 s is enough for its 0.2 s and the closing.
    tap(button(p, 2));
    advance(0.3);
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(panel);
}

}  // namespace
