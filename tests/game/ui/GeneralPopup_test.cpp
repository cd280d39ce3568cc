/*
 * Instantiates the general popup's template under a canvas and checks its display methods, its
 * buttons and how it closes. Each display method sets the text, chooses the visible buttons and
 * renews their listeners, so a popup can be shown again without being rebuilt. Pressing a button
 * runs the press effect with input off and then destroys the popup. Tests that close it therefore
 * ask the fixture's handle afterwards, not the raw pointer.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/content/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "game/ui/panels/GeneralPopup.h"
#include "tests/game/support/game_test.h"

using namespace engine;

namespace {

// The popup's template on an overlay canvas.
class GeneralPopupTest : public testsupport::GameTestBase {
  protected:
    GeneralPopupTest() {
        dispatcher = engine().createObject("EventSystem").addComponent<UIInputDispatcher>();
        SceneObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject* o = engine().resources().instantiate("Prefabs/UI/GeneralPopup", &canvas);
        // A template that cannot be instantiated leaves the pointer null, which the variant tests
        // assert first.
        popup = o ? o->getComponent<GeneralPopup>() : nullptr;
        handle = popup;
        step();
    }
    // Which buttons show: "OK", "Yes No", "".
    std::string buttons() const {
        // activeInHierarchy also takes the parents into account, so a button inside a hidden popup
        // does not count as shown.
        std::string out;
        for (auto* b : {popup->okButton.get(), popup->yesButton.get(), popup->noButton.get()})
            if (b->object().activeInHierarchy()) out += (out.empty() ? "" : " ") + b->object().name();
        return out;
    }
    UIInputDispatcher* dispatcher = nullptr;
    GeneralPopup* popup = nullptr;
    Handle<GeneralPopup> handle;
};

// A std::function lets each case call a different display method, or another overload, with its
// own arguments. All of them pass the same description, so one test body can check them all.
struct VariantCase {
    const char* what;
    std::function<void(GeneralPopup&)> show;
    const char* buttons;
};

void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.what;
}

class PopupVariantTest : public GeneralPopupTest, public testing::WithParamInterface<VariantCase> {};

TEST_P(PopupVariantTest, ShowsTheTextAndItsButtons) {
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->commonPopup->activeSelf());  // hidden as authored
    GetParam().show(*popup);
    EXPECT_TRUE(popup->commonPopup->activeSelf());
    EXPECT_EQ(popup->description_Text->text(), "The parcel is for you.");
    EXPECT_EQ(buttons(), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PopupVariantTest,
    testing::Values(
        VariantCase{"DisplayPopup", [](GeneralPopup& p) { p.DisplayPopup("Title", "The parcel is for you."); },
                    "Yes No"},
        VariantCase{"DisplayPopupSingle",
                    [](GeneralPopup& p) { p.DisplayPopup("Title", "The parcel is for you.", true); }, "OK"},
        VariantCase{"Okay", [](GeneralPopup& p) { p.DisplayOkayButtonPopup("The parcel is for you."); }, "OK"},
        VariantCase{"YesNo", [](GeneralPopup& p) { p.DisplayYesNoButtonPopup("The parcel is for you."); }, "Yes No"},
        VariantCase{"Info", [](GeneralPopup& p) { p.DisplayInfoPopup("Title", "The parcel is for you."); }, ""}));

TEST_F(GeneralPopupTest, ShowingAgainReplacesTheTextAndButtonsAndLeavesOneListenerEach) {
    popup->DisplayOkayButtonPopup("first");
    popup->DisplayYesNoButtonPopup("second");
    // The OK button is hidden in the yes/no form, but its listeners have to be renewed too. The
    // loop below therefore checks all three buttons, since leftovers would make one press run
    // several actions.
    popup->okButton->onClick.add([] {});  // a stray listener goes at the next display
    popup->DisplayYesNoButtonPopup("third");
    EXPECT_EQ(popup->description_Text->text(), "third");
    EXPECT_EQ(buttons(), "Yes No");
    for (auto* b : {popup->okButton.get(), popup->yesButton.get(), popup->noButton.get()})
        EXPECT_EQ(b->onClick.size(), 1u) << b->object().name();
}

class PopupButtonTest : public GeneralPopupTest, public testing::WithParamInterface<const char*> {};

TEST_P(PopupButtonTest, ClosesThePopupAfterThePressWithInputOffMeanwhile) {
    // The parameter is a const char*, and == on two of those compares addresses. Making it a
    // string compares the text.
    bool yesNo = std::string(GetParam()) != "OK";
    if (yesNo)
        popup->DisplayYesNoButtonPopup("Open it?");
    else
        popup->DisplayOkayButtonPopup("Done.");
    step(20);  // the card grows in
    SceneObject* b = popup->commonPopup->findChild(std::string("Card/") + GetParam());
    tap(*b);
    int off = 0;
    while (!dispatcher->enabled() && off < 30) {
        // The popup has to outlive the whole press effect, so this is checked in each frame in
        // which input is still off.
        EXPECT_TRUE(handle);
        step();
        ++off;
    }
    EXPECT_GE(off, 10);
    EXPECT_LE(off, 12);  // the 0.2 s press effect, counted from the tap's release
    // The popup may last until one frame after input returns, so its end is checked only after
    // this step.
    step();
    EXPECT_FALSE(handle);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PopupButtonTest, testing::Values("OK", "Yes", "No"));

TEST_F(GeneralPopupTest, AnInfoPopupHasNoWayToCloseItself) {
    popup->DisplayInfoPopup("Saving", "One moment...");
    // At 60 frames per second this is ten seconds, far longer than the 0.2 s effect that closes
    // the other forms. With no button to press, the popup stays until code calls ClosePopup().
    step(600);
    EXPECT_TRUE(handle);
    popup->ClosePopup();
    step();
    EXPECT_FALSE(handle);
}

}  // namespace
