/*
 * Changes the language from the settings while a dialogue bubble and a choice panel are open, and
 * checks that both follow without being reopened. The fixture opens the two panels with texts that
 * also carry localization keys. The test then goes through the real gear and language button,
 * reads the labels back, and finally switches the language directly on the localization system.
 */
#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "engine/text/localization.h"
#include "engine/ui/text_mesh_label.h"
#include "game/core/GameManager.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/DialoguePanel.h"
#include "game/ui/panels/LanguageSwitch.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Level 2's first choice point, open on the screen as the level shows it.
class LanguageSwitchTest : public testsupport::GamePlayTest {
  protected:
    // Opens the panels by hand in place of a running level. The bubble comes first, then the
    // choice panel, then one step, after which the bubble shows its first letter.
    LanguageSwitchTest() {
        withoutLevels();
        step();
        LoadPanel& panels = *GameManager::Instance()->panelLoader;
        DialogueData bubble;
        bubble.dialogueType = EnumClass::DialogueType::left_thinkBubble;
        bubble.speakerName = "Mira";
        bubble.speakerName_line = "name.mira";
        bubble.speakerDialogue = "How do I get in without a key?";
        // Each text goes in twice, as English words and as a key. The key is what lets an open
        // label find its words in another language.
        bubble.speakerDialogue_line = "level2.how_do_i_get_in";
        panels.LoadDialoguePanel(bubble);
        SceneObject* p = panels.LoadandReturnPanelByName("ChoicePanel", LoadPanel::panelParentType::normal);
        choices = p->getComponent<ChoicePanel>();
        const char* texts[][2] = {{"Knock louder", "level2.knock_louder"},
                                  {"Climb the wall", "level2.climb_the_wall"},
                                  {"Barter", "level2.barter"}};
        for (int i = 0; i < 3; ++i) {
            Choices c;
            c.index = i;
            c.choiceText = texts[i][0];
            c.choiceText_line = texts[i][1];
            // The callback does nothing, because the test reads the buttons' texts and never picks
            // an option.
            choices->AssignPropertiesToButton(i, c, [](int) {});
        }
        step();
    }
    // The bubble template holds one child for each dialogue type, so the label is found by the
    // type the constructor asked for. Throwing fails the test with a message where a null label
    // would crash it.
    TextMeshLabel& bubbleLine() {
        for (POPupTypeClass* kind : find("Dialoguepopup")->getComponentsInChildren<POPupTypeClass>())
            if (kind->popup_type == EnumClass::DialogueType::left_thinkBubble) return *kind->dialogueText;
        throw std::logic_error("no thought bubble");
    }
    std::vector<std::string> options() {
        std::vector<std::string> out;
        for (const auto& b : choices->choice_btns)
            out.push_back(b->object().child(0)->getComponent<TextMeshLabel>()->text());
        return out;
    }
    // Opens the settings with the gear and taps the language row's button.
    void tapLanguage() {
        SceneObject* gear = find("SettingButton");
        ASSERT_NE(gear, nullptr);
        tap(*gear);
        // Time has to pass here, as the switch does not exist until the settings panel has opened.
        advance(0.3);  // the gear's press effect, then the panel
        switcher = engine().findObjectOfType<LanguageSwitch>();
        ASSERT_NE(switcher, nullptr) << "the settings did not open";
        tap(switcher->languageBtn->object());
    }
    LanguageSwitch* switcher = nullptr;
    ChoicePanel* choices = nullptr;
};

TEST_F(LanguageSwitchTest, TheSettingsRowChangesTheOpenBubbleAndChoicePanelAtOnceAndKeepsTheChoice) {
    ASSERT_EQ(bubbleLine().text(), "H");  // being typed
    // A failed ASSERT in tapLanguage() leaves only that helper. This wrapper ends the test too, so
    // switcher is not used while null.
    ASSERT_NO_FATAL_FAILURE(tapLanguage());
    // The tap's own frames changed both at once, before the bubble finished typing.
    EXPECT_THAT(options(), ElementsAre("Tocar más fuerte", "Trepar el muro", "Negociar"));
    const std::string spanish = "¿Cómo entro sin una llave?";
    std::string typed = bubbleLine().text();
    EXPECT_LT(typed.size(), spanish.size());
    // rfind from position 0 can match only at the start, so this checks that the typed text is a
    // prefix of the Spanish line. Sizes here are bytes, not letters.
    EXPECT_EQ(spanish.rfind(typed, 0), 0u) << typed;
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), "es");
    EXPECT_EQ(switcher->languageName->text(), "Español");
    advance(2);
    EXPECT_EQ(bubbleLine().text(), spanish);
    // Typed out, the bubble still follows the language.
    engine().system<Localization>().setLanguage("en");
    // No step comes between the switch and this check, so the label has to change inside
    // setLanguage() itself.
    EXPECT_EQ(bubbleLine().text(), "How do I get in without a key?");
    EXPECT_THAT(options(), ElementsAre("Knock louder", "Climb the wall", "Barter"));
}

}  // namespace
