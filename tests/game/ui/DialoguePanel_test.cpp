/*
 * Shows dialogue popups through the game's panel loader and checks which bubble appears, where,
 * how large and with which texts. show() fills a DialogueData, hands it to the loader and returns
 * the panel that became the current dialogue. That panel keeps a list of entries, each tying a
 * dialogue kind to a bubble object and its text fields. The last test edits the popup's template
 * before loading it, to get a list with two entries for one kind.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "game/core/GameManager.h"
#include "game/shared/LevelData.h"
#include "game/ui/panels/DialoguePanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using Kind = EnumClass::DialogueType;

namespace {

class DialoguePanelTest : public testsupport::GamePlayTest {
  protected:
    DialoguePanelTest() {
        withoutLevels();
        // The z of 7 is there to be dropped: the bubble has to take x and y from the anchor but
        // lie at z = 0.
        anchor.transform().setLocalPosition({120, -40, 7});
    }
    DialoguePanel& show(Kind kind, float scale = 1) {
        DialogueData d;
        d.dialogueType = kind;
        d.speakerName = "Mira";
        d.speakerDialogue = "What do I do with this cat?";
        d.screenPos = &anchor;
        d.scaleMultiplyer = scale;
        GameManager::Instance()->panelLoader->LoadDialoguePanel(d);
        return *GameManager::Instance()->panelLoader->currentDialogue->getComponent<DialoguePanel>();
    }
    std::vector<std::string> shownBubbles(DialoguePanel& p) {
        std::vector<std::string> out;
        // activeSelf reads each bubble's own switch, so the result does not depend on whether the
        // objects above it are active.
        for (auto& e : p.popup_list)
            if (e->popup_obj->activeSelf()) out.push_back(e->popup_obj->name());
        return out;
    }
    SceneObject& anchor = engine().createObject("Anchor");
};

class DialogueKindTest : public DialoguePanelTest, public testing::WithParamInterface<Kind> {};

TEST_P(DialogueKindTest, ShowsOnlyTheBubbleOfItsKindAtTheAnchorWithItsTexts) {
    DialoguePanel& p = show(GetParam());
    auto shown = shownBubbles(p);
    ASSERT_EQ(shown.size(), 1u);
    // This compares the object's name with the name of the kind, so renaming a bubble in the
    // template breaks the test even if the right one is shown.
    EXPECT_EQ(shown[0], EnumClass::name(GetParam()));
    POPupTypeClass* entry = nullptr;
    for (auto& e : p.popup_list)
        if (e->popup_type == GetParam()) entry = e.get();
    EXPECT_EQ(entry->popup_obj->transform().localPosition(), (Vec3{120, -40, 0}));
    EXPECT_EQ(entry->speekerNameText->text(), "Mira");
    EXPECT_EQ(entry->dialogueText->text(), "What do I do with this cat?");
}

// The last argument names each case after its kind. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, DialogueKindTest,
                         testing::Values(Kind::left_speechBubble, Kind::left_thinkBubble, Kind::right_speechBubble,
                                         Kind::right_thinkBubble),
                         [](const auto& p) { return EnumClass::name(p.param); });

TEST_F(DialoguePanelTest, KindNoneShowsNothingAndWritesNothing) {
    DialoguePanel& p = show(Kind::none);
    EXPECT_TRUE(shownBubbles(p).empty());
    for (auto& e : p.popup_list) EXPECT_EQ(e->dialogueText->text(), "");
}

TEST_F(DialoguePanelTest, TheScaleFactorMultipliesTheContainersScaleOnce) {
    // A factor applied twice would show up as 4 for the 2. Zero is a factor like the others and
    // has to give scale 0, not fall back to 1.
    for (float factor : {1.0f, 2.0f, 0.0f}) {
        DialoguePanel& p = show(Kind::left_speechBubble, factor);
        EXPECT_EQ(p.parentDialogue->transform().localScale(), (Vec3{factor, factor, factor})) << factor;
    }
}

TEST_F(DialoguePanelTest, WithTwoEntriesOfOneKindTheFirstIsUsed) {
    auto text = engine().resources().readFile("Prefabs/UI/Dialoguepopup.json");
    Json doc = Json::parse(*text);
    // The path goes by position: the panel must be the second component of the template's root.
    // The reference points into `doc`, so the insertion below is part of what dump() writes out.
    auto& list = doc["components"][1]["fields"]["popup_list"];
    list.insert(list.begin(), Json{{"ref", "right_speechBubble"}});
    // The copy in front serves left speech too.
    for (auto& child : doc["children"][0]["children"])
        if (child["name"] == "right_speechBubble") child["components"][2]["fields"]["popup_type"] = "left_speechBubble";
    // The edited text takes the place of the template under the same path, and has to be there
    // before show() loads the popup.
    engine().resources().addFile("Prefabs/UI/Dialoguepopup.json", doc.dump());
    DialoguePanel& p = show(Kind::left_speechBubble);
    // The right bubble is now listed twice, in front and at its old place, both times as left
    // speech. It has to stay visible although later entries, among them the real left bubble,
    // match the kind as well.
    EXPECT_TRUE(p.object().findChild("Container/right_speechBubble")->activeSelf());
    EXPECT_FALSE(p.object().findChild("Container/left_speechBubble")->activeSelf());
}

}  // namespace
