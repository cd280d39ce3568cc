/*
 * Checks when coroutines started on a component run, wait, end and stop. Each routine leaves marks
 * of the form "what@frame" on the Host component, and the tests compare the whole list, so both
 * order and timing count. Code up to the first wait runs inside startRoutine; the rest runs as
 * step and advance move the engine through its frames. Marks made before the first step therefore
 * carry frame 0.
 */
#include <gmock/gmock.h>

#include <optional>

#include "engine/core/detail/routine_scheduler.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Runs whatever routine a test gives it, and records moments.
class Host : public Component {
  public:
    std::vector<std::string> events;
    void mark(const std::string& what) { events.push_back(what + "@" + std::to_string(engine().time().frameCount)); }
};

class RoutineTest : public testsupport::EngineTest {
  protected:
    // The fixture's engine is already built when this initializer runs, because base classes are
    // constructed before members.
    Host& host = *engine().createObject("Host").addComponent<Host>();
};

// The coroutine keeps a reference to h, so the Host must outlive the routine.
Routine waitThenMark(Host& h, double seconds, bool unscaled) {
    h.mark("begin");
    co_await (unscaled ? wait::unscaledSeconds(seconds) : wait::seconds(seconds));
    h.mark("end");
}

// One wait, with the time scale it runs under and the frame in which it must end.
struct WaitCase {
    double timeScale;
    bool unscaled;
    double seconds;
    std::optional<int> endFrame;  // at 60 Hz, started in frame 1; none: never within 5 s
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << (c.unscaled ? "unscaled " : "") << c.seconds << " s at scale " << c.timeScale;
}

class RoutineWaitTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, EndsAtTheFirstFrameWhoseTimeHasPassed) {
    const WaitCase& c = GetParam();
    engine().setTimeScale(c.timeScale);
    // Moves to frame 1 before the start, so a wait of 60 frames ends in frame 61.
    step();
    host.startRoutine(waitThenMark(host, c.seconds, c.unscaled));
    advance(5);
    if (c.endFrame)
        EXPECT_THAT(host.events, ElementsAre("begin@1", "end@" + std::to_string(*c.endFrame)));
    else
        EXPECT_THAT(host.events, ElementsAre("begin@1"));
}

// Frames are 1/60 s long: 0.5 s unscaled is 30 frames, from 1 to 31. Zero and negative waits still
// take one frame. 0.1f widened to double lies slightly above 0.1, yet the wait must end after 6
// frames, in frame 7, and not one later.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         testing::Values(WaitCase{1.0, false, 1.0, 61},   // 60 frames later
                                         WaitCase{0.5, false, 1.0, 121},  // twice as long
                                         WaitCase{0.0, false, 1.0, {}},   // stopped time
                                         WaitCase{0.0, true, 1.0, 61},    // unscaled ignores the scale
                                         WaitCase{0.5, true, 0.5, 31}, WaitCase{1.0, false, 0.0, 2},  // next frame
                                         WaitCase{1.0, false, -3.0, 2},
                                         WaitCase{1.0, false, 0.1f, 7}));  // single precision rounding

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    auto body = [](Host& h) -> Routine {
        h.mark("a");
        co_await wait::nextFrame();
        h.mark("b");
        co_await wait::nextFrame();
        h.mark("c");
    };
    RoutineHandle r = host.startRoutine(body(host));
    EXPECT_THAT(host.events, ElementsAre("a@0"));
    EXPECT_TRUE(r.running());
    step(2);
    EXPECT_THAT(host.events, ElementsAre("a@0", "b@1", "c@2"));
    EXPECT_FALSE(r.running());
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
    auto inner = [](Host& h) -> Routine {
        co_await wait::seconds(0.5);
        h.mark("inner done");
    };
    // The captured reference to inner is stored in the lambda object, not in the coroutine, so
    // outer has to stay in scope while its routine runs.
    auto outer = [&](Host& h) -> Routine {
        co_await h.startRoutine(inner(h));
        h.mark("outer resumed");
        co_await h.startRoutine([](Host& x) -> Routine {
            x.mark("instant");
            co_return;
        }(h));
        h.mark("no wait for an ended routine");
    };
    step();
    host.startRoutine(outer(host));
    advance(1);
    // The start is in frame 1 and 0.5 s is 30 frames, hence 31. The waiter goes on in the frame in
    // which the inner routine ends, and waiting for one that has already ended costs no frame.
    EXPECT_THAT(host.events,
                ElementsAre("inner done@31", "outer resumed@31", "instant@31", "no wait for an ended routine@31"));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndTheirWaitersGoOn) {
    auto forever = [](Host& h) -> Routine {
        while (true) {
            co_await wait::nextFrame();
            h.mark("tick");
        }
    };
    RoutineHandle r = host.startRoutine(forever(host));
    // target is taken by value, so the coroutine holds its own handle across the wait.
    auto waiter = [](Host& h, RoutineHandle target) -> Routine {
        co_await target;
        h.mark("target ended");
    };
    host.startRoutine(waiter(host, r));
    step();
    host.stopRoutine(r);
    step(2);
    // The stop comes between frames 1 and 2; the waiter resumes in the next frame, not inside
    // stopRoutine.
    EXPECT_THAT(host.events, ElementsAre("tick@1", "target ended@2"));
}

TEST_F(RoutineTest, ARoutineCanStopItsOwnComponentsRoutinesWhileRunning) {
    auto self = [](Host& h) -> Routine {
        co_await wait::nextFrame();
        h.mark("stopping");
        // This stops the routine that is executing the call. Its body carries on to the next
        // co_await and is not resumed after that.
        h.stopAllRoutines();
        co_await wait::nextFrame();
        h.mark("never");
    };
    host.startRoutine(self(host));
    step(3);
    EXPECT_THAT(host.events, ElementsAre("stopping@1"));
    EXPECT_EQ(engine().routines().activeCount(), 0u);
}

TEST_F(RoutineTest, ResumesInTheOrderTheWaitsBegan) {
    // name is passed by value because the caller's temporary string is gone by the time the
    // routine resumes.
    auto mark = [](Host& h, std::string name, double s) -> Routine {
        co_await wait::seconds(s);
        h.mark(name);
    };
    host.startRoutine(mark(host, "second", 0.0));
    host.startRoutine(mark(host, "third", 0.0));
    // A wait of -1 s is due earlier than the two zero waits, but all three are ready in frame 1
    // and resume in starting order.
    host.startRoutine(mark(host, "first-started-late", -1.0));
    step();
    EXPECT_THAT(host.events, ElementsAre("second@1", "third@1", "first-started-late@1"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineWithALogLine) {
    auto bad = [](Host& h) -> Routine {
        co_await wait::nextFrame();
        h.mark("before");
        throw std::runtime_error("bad data");
    };
    host.startRoutine(bad(host));
    // The second frame shows that the engine keeps running and that the error is not logged again.
    step(2);
    EXPECT_THAT(host.events, ElementsAre("before@1"));
    EXPECT_EQ(log().countContaining("bad data"), 1);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    host.object().setActive(false);
    RoutineHandle r = host.startRoutine(waitThenMark(host, 1, false));
    EXPECT_FALSE(r.running());
    // The body does not run even up to its first wait, or "begin" would be here.
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(log().countContaining("inactive"), 1);
}

}  // namespace
