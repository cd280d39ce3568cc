/*
 * Checks that pause and focus changes reach the components that should hear them, once per real
 * change, and that a wall clock skips paused time. Listeners write what they hear into one list
 * owned by the fixture, in the order they are told.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/core/component.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

struct Listener : Component {
    // Must be set before the first notification, as the hooks use it unchecked; the fixture's
    // listener() does so.
    std::vector<std::string>* heard = nullptr;
    void onApplicationPause(bool paused) override {
        heard->push_back(object().name() + (paused ? " paused" : " resumed"));
        // A hook may tear down what it is told about.
        if (paused && destroyOnPause) engine().destroy(*destroyOnPause);
    }
    void onApplicationFocus(bool focused) override {
        heard->push_back(object().name() + (focused ? " focused" : " unfocused"));
    }
    // Null means that nothing is destroyed.
    SceneObject* destroyOnPause = nullptr;
};

class ApplicationStateTest : public testsupport::EngineTest {
  protected:
    Listener& listener(const char* name) {
        auto& l = *engine().createObject(name).addComponent<Listener>();
        l.heard = &heard;
        return l;
    }
    std::vector<std::string> heard;
};

// Three listeners exist, but only Music may be heard: one sits on an inactive object and one is
// disabled. Repeating the paused state adds no entry.
TEST_F(ApplicationStateTest, EnabledComponentsOnActiveObjectsHearEachChangeOnce) {
    listener("Music");
    listener("Hidden").object().setActive(false);
    listener("Off").setEnabled(false);
    step();
    engine().setApplicationFocused(false);
    engine().setApplicationPaused(true);
    engine().setApplicationPaused(true);  // no change
    engine().setApplicationPaused(false);
    engine().setApplicationFocused(true);
    EXPECT_THAT(heard, testing::ElementsAre("Music unfocused", "Music paused", "Music resumed", "Music focused"));
    EXPECT_FALSE(engine().applicationPaused());
}

// First is told before Second and requests the destruction of Second's object during the call. The
// request takes effect only at the end of the next frame, so Second still hears the pause but not
// the resume.
TEST_F(ApplicationStateTest, AHookThatDestroysAnotherListenerStillLetsItHearThisChange) {
    Listener& first = listener("First");
    Listener& second = listener("Second");
    first.destroyOnPause = &second.object();
    step();
    engine().setApplicationPaused(true);
    step();  // the destruction happens at the end of the frame
    engine().setApplicationPaused(false);
    EXPECT_THAT(heard, testing::ElementsAre("First paused", "Second paused", "First resumed"));
}

TEST(ApplicationClockTest, AWallClockLeavesOutThePausedTime) {
    WallClock clock;
    clock.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // paused
    clock.resume();
    // Without resume the second tick would report at least the 0.25 s slept. The limit of 0.2
    // stays below that and leaves room for a slow machine.
    EXPECT_LT(clock.tick(), 0.2);
}

}  // namespace
