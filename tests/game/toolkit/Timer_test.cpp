/*
 * Schedules tasks on a component through the static Timer and moves the engine clock with advance
 * to see which have run. Tasks append their name to a shared list, so both the number of runs and
 * their order can be checked. Cancelling goes by the component and the task object together.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/toolkit/Timer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class Host : public Component {};

class TimerTest : public testsupport::EngineTest {
  protected:
    Host* host = engine().createObject("Host").addComponent<Host>();
    std::vector<std::string> ran;
    // Each call makes a separate task, even for a name used before; a test that wants to cancel a
    // task must keep the object and pass it again.
    Timer::Task task(const char* name) {
        return Timer::Task([this, name] { ran.push_back(name); });
    }
};

TEST_F(TimerTest, RunsTheTaskAfterTheDelayInScaledTime) {
    Timer::Schedule(*host, 0.5f, task("a"));
    EXPECT_EQ(Timer::behaviour.get(), host);
    advance(0.45);
    EXPECT_TRUE(ran.empty());
    advance(0.1);
    EXPECT_THAT(ran, testing::ElementsAre("a"));
    advance(1);
    EXPECT_THAT(ran, testing::ElementsAre("a")) << "once";
}

TEST_F(TimerTest, SlowedTimeStretchesTheDelay) {
    engine().setTimeScale(0.5);
    Timer::Schedule(*host, 0.5f, task("slow"));
    // At half speed 0.9 seconds count as 0.45, short of the 0.5 delay; 0.2 more bring it to 0.55.
    advance(0.9);
    EXPECT_TRUE(ran.empty());
    advance(0.2);
    EXPECT_THAT(ran, testing::ElementsAre("slow"));
}

TEST_F(TimerTest, TheTaskEndsWithItsComponent) {
    Timer::Schedule(*host, 0.2f, task("never"));
    engine().destroy(host->object());
    advance(1);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(Timer::behaviour) << "the last component reads empty once destroyed";
}

TEST_F(TimerTest, DeScheduleCancelsTheSameTaskOnTheSameComponent) {
    Host* other = engine().createObject("Other").addComponent<Host>();
    Timer::Task shared = task("shared");
    Timer::Schedule(*host, 0.3f, shared);
    Timer::Schedule(*host, 0.6f, shared);
    Timer::Schedule(*other, 0.3f, shared);
    Timer::Schedule(*host, 0.3f, task("shared"));  // a task of its own, however alike
    // The delay does not narrow the match: the 0.3 and the 0.6 entry on host are both cancelled.
    // Two of the four scheduled tasks remain, and advancing by 1 would have exposed the 0.6 one.
    Timer::deSchedule(*host, 0.3f, shared);
    EXPECT_EQ(Timer::behaviour.get(), host);
    advance(1);
    EXPECT_THAT(ran, testing::ElementsAre("shared", "shared")) << "the other component's and the look-alike";
}

TEST_F(TimerTest, DeScheduleOfNothingScheduledDoesNothing) {
    Timer::deSchedule(*host, 1.0f, task("x"));
    Timer::Schedule(*host, 0.1f, task("y"));
    advance(0.5);
    EXPECT_THAT(ran, testing::ElementsAre("y"));
    Timer::deSchedule(*host, 0.1f, task("y"));  // after it ran
    EXPECT_THAT(ran, testing::ElementsAre("y"));
}

TEST_F(TimerTest, AFailingTaskIsReportedByTheRoutine) {
    Timer::Schedule(*host, 0.1f, Timer::Task([] { throw std::runtime_error("task broke"); }));
    // The exception must not escape from advance; it ends up in the log once.
    advance(0.5);
    EXPECT_EQ(log().countContaining("task broke"), 1);
}

}  // namespace
