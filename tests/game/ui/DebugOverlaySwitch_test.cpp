/*
 * Taps a debug switch at different speeds and checks when it shows its overlay and that the state
 * is stored in the preferences. Every make() builds a fresh overlay and switch, so a second call
 * in one test acts like a restart that has only the stored preference to go by.
 */
#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "game/ui/effects/DebugOverlaySwitch.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class DebugOverlaySwitchTest : public testsupport::EngineTest {
  protected:
    DebugOverlaySwitch& make() {
        overlay = &engine().createObject("HUDFPS");
        SceneObject& o = engine().createObject("Developer");
        // The switch is inactive until its overlay is assigned, because activation already applies
        // the stored choice to that overlay.
        o.setActive(false);
        auto* s = o.addComponent<DebugOverlaySwitch>();
        s->overlay = overlay;
        o.setActive(true);
        return *s;
    }
    SceneObject* overlay = nullptr;
};

TEST_F(DebugOverlaySwitchTest, TheOverlayIsHiddenUntilFiveQuickTapsAndTheChoiceIsKept) {
    DebugOverlaySwitch& s = make();
    EXPECT_FALSE(overlay->activeSelf());
    for (int i = 0; i < 4; ++i) {
        s.Tap();
        step(10);
    }
    EXPECT_FALSE(overlay->activeSelf());
    s.Tap();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(Prefs::getInt("Debug_ShowFPS"), 1);
    DebugOverlaySwitch& again = make();  // as in the next run
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(again.IsOn());
}

TEST_F(DebugOverlaySwitchTest, SlowTapsStartTheCountAgain) {
    DebugOverlaySwitch& s = make();
    // Five taps span 160 frames, about 2.7 s. Eight taps are more than enough to switch the
    // overlay on if the count were never started again.
    for (int i = 0; i < 8; ++i) {
        s.Tap();
        step(40);  // two taps every 80 frames: never five within two seconds
    }
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
