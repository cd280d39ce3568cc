// A tap on a bubble whose line is still being typed, on the real dialogue
// template, with a button under the bubble standing for whatever a tap
// reaches today (a mini-game, the camera, a panel).

#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/ReadingComfort.h"
#include "tests/game/support/game_test.h"

using namespace engine;

namespace {

// Plain ASCII of 59 letters, so the byte sizes compared below are also letter counts.
constexpr const char* kLine = "Pip, where are you taking me? The harbour is the other way!";

class TapToFinishLineTest : public testsupport::GameTestBase {
  protected:
    // The back canvas holds one button stretched over its whole area, so a tap that passes the
    // bubble lands on it wherever the bubble is. tapsUnder counts those taps.
    TapToFinishLineTest() {
        engine().createObject("EventSystem").addComponent<UIInputDispatcher>();
        SceneObject& back = engine().createObject("Back");
        back.addComponent<Canvas>();
        SceneObject& under = engine().createObject("Under", &back);
        UIRect& r = UIRect::of(under);
        // Anchors at opposite corners with no extra size make the rectangle exactly as large as
        // its parent.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        under.addComponent<Image>();
        under.addComponent<Button>()->onClick.add([this] { ++tapsUnder; });
    }
    void open() {
        // Stored as a pointer to the object the helper returns, so bubble and line are null until
        // open() has run.
        bubble = &openBubble(kLine);
        line = bubble->findChild("Line")->getComponent<TextMeshLabel>();
        step(10);  // a few letters typed
    }
    SceneObject* bubble = nullptr;
    TextMeshLabel* line = nullptr;
    int tapsUnder = 0;
};

TEST_F(TapToFinishLineTest, TheFirstTapShowsTheWholeLineAndTheNextGoesOnAsBefore) {
    open();
    // Makes sure the tap comes in the middle of typing. With nothing typed, or everything, the
    // test would prove something else.
    ASSERT_GT(line->text().size(), 0u);
    ASSERT_LT(line->text().size(), std::string(kLine).size());
    tap(*bubble);
    EXPECT_EQ(line->text(), kLine);
    EXPECT_EQ(tapsUnder, 0) << "the tap that finishes the line goes no further";
    // Long enough for a restarted typewriter to show, since the line would then be only partly
    // there.
    step(30);
    EXPECT_EQ(line->text(), kLine) << "the typewriter does not start over";
    tap(*bubble);
    EXPECT_EQ(tapsUnder, 1);
    EXPECT_EQ(line->text(), kLine);
}

TEST_F(TapToFinishLineTest, ALineTypedOutLetsTheTapThrough) {
    open();
    // With the 10 frames from open() this makes 160. At two frames a letter the line needs about
    // 118.
    step(150);  // 59 letters at 0.03 s
    ASSERT_EQ(line->text(), kLine);
    tap(*bubble);
    EXPECT_EQ(tapsUnder, 1);
}

TEST_F(TapToFinishLineTest, SwitchedOffATapReachesWhatIsUnderTheBubbleAndTheTypingGoesOn) {
    Prefs::setInt(ReadingComfort::tapFinishesLineKey, 0);
    open();
    tap(*bubble);
    EXPECT_EQ(tapsUnder, 1);
    // Taken after the tap, so the growth checked below is typing that went on and not the tap's
    // doing.
    std::size_t shown = line->text().size();
    EXPECT_LT(shown, std::string(kLine).size());
    // 0.1 s, enough for about three more letters.
    step(6);
    EXPECT_GT(line->text().size(), shown);
}

}  // namespace
