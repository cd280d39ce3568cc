/*
 * Checks a detector on a world object that calls back when a press that began on it is released,
 * provided that it has been armed. Where the pointer is at release does not matter, but where it
 * went down does.
 */
#include "game/input/OnMouseDownDetector.h"

#include <gmock/gmock.h>

#include "tests/game/input/world_fixture.h"

using namespace engine;

namespace {

class OnMouseDownDetectorTest : public inputtest::WorldTest {
  protected:
    OnMouseDownDetectorTest() : key(box<OnMouseDownDetector>("key", {0, 0, 10})) {
        key.callOnDetect = [this] { ++calls; };
    }
    OnMouseDownDetector& key;
    int calls = 0;
};

TEST_F(OnMouseDownDetectorTest, UnarmedNeverCallsBack) {
    step();
    sim().tap(onScreen({0, 0, 10})).tap(onScreen({0, 0, 10}), SimPointer::mouse());
    play();
    EXPECT_EQ(calls, 0);
}

TEST_F(OnMouseDownDetectorTest, ArmedCallsBackOnEveryReleaseOfAPressThatBeganOnIt) {
    key.startDetection = true;
    step();
    Vec2 at = onScreen({0, 0, 10});
    sim().press(at);
    play();
    EXPECT_EQ(calls, 0);  // the press alone picks nothing
    sim().release();
    play();
    EXPECT_EQ(calls, 1);
    // Released far away, by the mouse: still a release of a press on it.
    sim().tap(at).drag(at, {5, 5}, 3, SimPointer::mouse());
    play();
    // The tap and the mouse drag add one call each to the first.
    EXPECT_EQ(calls, 3);
}

TEST_F(OnMouseDownDetectorTest, PressBesideItOrTakenAwayPicksNothing) {
    key.startDetection = true;
    step();
    Vec2 at = onScreen({0, 0, 10});
    // The release is over the object but the press was not; the next line has the opposite case, a
    // press on it that is cancelled.
    sim().drag({5, 5}, at, 3);
    sim().press(at).cancel();
    play();
    EXPECT_EQ(calls, 0);
}

}  // namespace
