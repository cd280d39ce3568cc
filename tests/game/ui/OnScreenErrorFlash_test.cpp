/*
 * Checks that an error message shows its banner for three seconds and then hides it, counted in
 * frames of the fixed 60 Hz clock. The flash component sits on the parent and the banner with its
 * label is a child, so hiding the banner leaves the component's own object active.
 */
#include <gtest/gtest.h>

#include "engine/ui/text_mesh_label.h"
#include "game/ui/effects/OnScreenErrorFlash.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class OnScreenErrorFlashTest : public testsupport::EngineTest {
  protected:
    OnScreenErrorFlashTest() {
        SceneObject& o = engine().createObject("ErrorFlash");
        banner = &engine().createObject("Banner", &o);
        label = banner->addComponent<TextMeshLabel>();
        flash = o.addComponent<OnScreenErrorFlash>();
        flash->_text = label;
    }
    SceneObject* banner = nullptr;
    TextMeshLabel* label = nullptr;
    OnScreenErrorFlash* flash = nullptr;
};

TEST_F(OnScreenErrorFlashTest, StartsHiddenAndShowsAnErrorForThreeSecondsOfRealTime) {
    step();
    EXPECT_FALSE(banner->activeSelf());
    engine().setTimeScale(0.25);
    flash->AnimateWithError("Level 3 has no template");
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(label->text(), "Level 3 has no template");
    // Three seconds are 180 frames. In game time slowed to a quarter they would take 720.
    step(179);
    EXPECT_TRUE(banner->activeSelf());
    step();
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(OnScreenErrorFlashTest, ANewerErrorReplacesTheTextAndShowsForTheFullTimeAgain) {
    step();
    flash->AnimateWithError("first");
    step(120);
    flash->AnimateWithError("second");
    step(120);
    // 240 frames after the first error, whose own 180 would have run out by now, so the second
    // call has to restart the time.
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(label->text(), "second");
    step(60);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(banner->transform().localScale().x, 1.0f);
}

}  // namespace
