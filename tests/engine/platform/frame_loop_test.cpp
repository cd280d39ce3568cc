// The frame loop on a scripted platform: what reaches the engine, when a
// pass steps and when it stands still, how tools ride on it, and what
// configure() and attach() give the engine.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/frame_loop.h"
#include "engine/render/render_system.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "engine/ui/touch_area.h"
#include "tests/engine/platform/scripted_platform.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using platformtest::Poll;
using platformtest::ScriptedPlatform;
using testing::ElementsAre;
using K = PointerEvent::Kind;

namespace {

// What a gesture detector and the drag camera see: each pointer event on a
// full-screen touch surface, with the touches on the screen at that moment.
class TouchCounter : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public BeginDragHandler,
                     public DragHandler {
  public:
    // Borrowed and dereferenced without a check, so it must point at a living list before any
    // pointer event arrives.
    std::vector<std::string>* seen = nullptr;
    // The count is read inside the handler, so it is the one game code would see during that very
    // event, not the one after the step.
    void note(const char* what) {
        seen->push_back(std::string(what) + " touches=" + std::to_string(Input::touchCount()));
    }
    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onBeginDrag(const PointerEventData&) override { note("beginDrag"); }
    void onDrag(const PointerEventData&) override { note("drag"); }
};

class FrameLoopTest : public uitest::UITest {
  protected:
    // Attaching here gives every test of this fixture an engine that already runs on the scripted
    // platform.
    FrameLoopTest() { EXPECT_TRUE(platform.attach(engine())); }

    ScriptedPlatform platform;
};

// A press, five moves of 8 pixels and a release, one a poll, by the given
// pointer.
std::deque<Poll> dragBy(bool touch, std::int64_t id) {
    std::deque<Poll> polls;
    polls.push_back({{{K::Down, touch, id, {300, 900}}}, {}});
    // The moves put x at 308, 316, 324, 332 and 340, so the release below happens where the last
    // move ended and adds no movement of its own.
    for (int i = 1; i <= 5; ++i)
        polls.push_back({{{K::Move, touch, id, {300.0f + 8.0f * static_cast<float>(i), 900}}}, {}});
    polls.push_back({{{K::Up, touch, id, {340, 900}}}, {}});
    // An empty poll after the release brings the script to 1 + 5 + 1 + 1 = 8 entries, which
    // matches the frame limit of 8 in the test that plays it.
    polls.push_back({});
    return polls;
}

// The window's and the browser's mouse drag must reach what reads touches
// as a phone's finger does: the same events with the same touch count.
TEST_F(FrameLoopTest, AMouseDragReachesWhatAFingerDragReaches) {
    SceneObject& surface = engine().createObject("TouchSurface", &canvas->object());
    UIRect& r = UIRect::of(surface);
    // Anchors from 0 to 1 with no extra size stretch the surface over its parent, so the press at
    // (300, 900) lands on it.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    surface.addComponent<TouchArea>();
    TouchCounter& counter = *surface.addComponent<TouchCounter>();

    // Both runs share the surface and the counter and differ only in the flag and id of the
    // events. Each run points the counter at its own list first, so nothing of the finger's run
    // can show up in the mouse's.
    auto play = [&](bool touch, std::int64_t id) {
        std::vector<std::string> seen;
        counter.seen = &seen;
        platform.script = dragBy(touch, id);
        FrameLoop loop(engine(), platform, {.frames = 8});
        loop.run();
        return seen;
    };
    const auto finger = play(true, 7);
    const auto mouse = play(false, 0);
    // Comparing the two recordings with each other comes first; the literal list below then pins
    // down what both must contain, so they cannot agree by both being empty.
    EXPECT_EQ(mouse, finger);
    // Five moves give one beginDrag and four drags, so one of the moves yields no drag. The
    // release still counts its own finger, hence touches=1 on "up".
    EXPECT_THAT(finger, ElementsAre("down touches=1", "beginDrag touches=1", "drag touches=1", "drag touches=1",
                                    "drag touches=1", "drag touches=1", "up touches=1"));

    // What a platform that fed the mouse as it came did: the same drag, no touch.
    std::vector<std::string> raw;
    counter.seen = &raw;
    for (const Poll& p : dragBy(false, 0)) {
        // Feeding the input system directly goes round the platform's poll, and with it the step
        // that turns the left button into a finger. One engine step per entry keeps the pace of
        // the loop.
        for (const PointerEvent& e : p.pointers) engine().system<InputSystem>().feed(e);
        step();
    }
    EXPECT_THAT(raw, testing::Contains("drag touches=0"));
}

TEST_F(FrameLoopTest, OtherButtonsAndFingersPassAsTheyCame) {
    // Button 1 is not the left one and finger 5 is already a touch, so neither may be rewritten.
    // The platform is polled without a loop, which shows that the conversion belongs to poll() and
    // not to the loop.
    platform.script = {{{{K::Down, false, 1, {10, 20}}, {K::Down, true, 5, {30, 40}}}, {}}};
    std::vector<PointerEvent> got;
    platform.poll(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].isTouch);
    EXPECT_EQ(got[0].id, 1);
    EXPECT_TRUE(got[1].isTouch);
    EXPECT_EQ(got[1].id, 5);
}

// Out of sight, and out of focus where the platform says so, a pass steps
// nothing, counts no frame and lets the platform idle.
struct PauseCase {
    const char* name;
    PlatformState state;
    // What the platform answers from pausesWhenUnfocused(); it matters only when the state is
    // unfocused but still in sight.
    bool unfocusedPauses;
    bool paused;
};

class FrameLoopPause : public FrameLoopTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(FrameLoopPause, APausedPassStepsNothing) {
    platform.unfocusedPauses = GetParam().unfocusedPauses;
    // The first pass gets the state under test and the second a default one, which must undo the
    // pause.
    platform.script = {{{}, GetParam().state}, {{}, PlatformState{}}};
    FrameLoop loop(engine(), platform);
    // Only the difference is checked, because the engine's own frame counter need not be at zero
    // when the test starts, while loop.frames() starts with the loop.
    const auto before = frame();
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(engine().applicationPaused(), GetParam().paused);
    EXPECT_EQ(engine().applicationFocused(), GetParam().state.focused);
    EXPECT_EQ(frame() - before, GetParam().paused ? 0u : 1u);
    EXPECT_EQ(loop.frames(), GetParam().paused ? 0 : 1);
    // A pass either steps or idles, never both: a paused one leaves frames() at 0 and idles at 1,
    // a running one the reverse.
    EXPECT_EQ(platform.idles, GetParam().paused ? 1 : 0);

    EXPECT_TRUE(loop.runOnce());  // back in sight and focus
    EXPECT_FALSE(engine().applicationPaused());
    EXPECT_TRUE(engine().applicationFocused());
    // Only the second pass counts where the first was paused, so the total is 1 there and 2
    // elsewhere.
    EXPECT_EQ(loop.frames(), GetParam().paused ? 1 : 2);
}

// The three flags of a state are focused, hidden and quitting, in that order. Hidden pauses with
// either platform answer, while the same unfocused state pauses in a window and keeps running on a
// page.
INSTANTIATE_TEST_SUITE_P(States, FrameLoopPause,
                         testing::Values(PauseCase{"Hidden", {true, true, false}, false, true},
                                         PauseCase{"HiddenWhereUnfocusedPauses", {true, true, false}, true, true},
                                         PauseCase{"UnfocusedInAWindow", {false, false, false}, true, true},
                                         PauseCase{"UnfocusedOnAPage", {false, false, false}, false, false},
                                         PauseCase{"InSightAndFocus", {true, false, false}, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A page hidden while the browser runs no frames: the engine hears it at
// once, and writes what changed.
TEST_F(FrameLoopTest, AStateChangeBetweenPassesReachesTheEngineAtOnce) {
    // The loop has to stay alive through the whole test, since it is what carries the platform's
    // state changes to the engine.
    FrameLoop loop(engine(), platform);
    EXPECT_TRUE(loop.runOnce());
    // This makes the preferences dirty, so the check below can tell that going out of sight wrote
    // them without another pass being run.
    engine().preferences().setInt("progress", 3);
    platform.change({true, true, false});
    EXPECT_TRUE(engine().applicationPaused());
    EXPECT_FALSE(engine().preferences().dirty());
    platform.change({true, false, false});
    EXPECT_FALSE(engine().applicationPaused());
}

TEST_F(FrameLoopTest, AChangeAfterTheLoopIsGoneReachesNobody) {
    { FrameLoop loop(engine(), platform); }
    // The loop was destroyed at the end of the block above, so the platform must no longer hold
    // anything that leads to it when the state changes.
    platform.change({true, true, false});
    EXPECT_FALSE(engine().applicationPaused());
}

TEST_F(FrameLoopTest, QuittingEndsTheLoopBeforeItsFrame) {
    // The third poll carries the quit flag, so two frames are stepped and the third pass ends
    // before its step. The fourth entry must stay unread.
    platform.script = {{}, {}, {{}, PlatformState{true, false, true}}, {}};
    FrameLoop loop(engine(), platform);
    loop.run();
    EXPECT_EQ(loop.frames(), 2);
    EXPECT_TRUE(loop.ended());
    // Once ended, a further pass returns false without polling, which is why the poll count stays
    // at 3.
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(platform.polls, 3);
}

TEST_F(FrameLoopTest, TheFrameLimitEndsTheLoop) {
    // The script is empty, so each poll leaves the state as it was and the limit alone ends the
    // loop. Four polls for four frames mean that no extra poll is spent on finding the limit
    // reached.
    FrameLoop loop(engine(), platform, {.frames = 4});
    const auto before = frame();
    loop.run();
    EXPECT_EQ(loop.frames(), 4);
    EXPECT_EQ(frame() - before, 4u);
    EXPECT_EQ(platform.polls, 4);
}

// Writes what it is called with; ends the loop where told.
class Recorder : public FrameLoop::Tool {
  public:
    // The list is held by reference and shared with other tools and the platform, so one sequence
    // shows the order between all of them. It must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    // Zero never matches, because the loop numbers its frames from 1, so a recorder left at the
    // defaults never ends the loop.
    long stopBefore = 0, stopAfter = 0;
    void passBegins() override { calls_.push_back(name_ + ".pass"); }
    bool beforeStep(long frame) override {
        calls_.push_back(name_ + ".before " + std::to_string(frame));
        // False ends the loop with this frame not stepped and not counted.
        return frame != stopBefore;
    }
    bool afterStep(long frame) override {
        calls_.push_back(name_ + ".after " + std::to_string(frame));
        // False ends the loop too, but the frame has been stepped by then and counts.
        return frame != stopAfter;
    }

  private:
    std::string name_;
    std::vector<std::string>& calls_;
};

// The tools nest around the step: passBegins and beforeStep run in the order of adding, afterStep
// in reverse. The pass begins before the platform is polled, so a tool can act ahead of that
// frame's input.
TEST_F(FrameLoopTest, ToolsAddedLaterSitCloserToTheStep) {
    std::vector<std::string> calls;
    platform.calls = &calls;
    Recorder outer("outer", calls), inner("inner", calls);
    FrameLoop loop(engine(), platform, {.frames = 1});
    loop.add(outer);
    loop.add(inner);
    loop.run();
    EXPECT_THAT(calls, ElementsAre("outer.pass", "inner.pass", "poll", "outer.before 1", "inner.before 1",
                                   "inner.after 1", "outer.after 1"));
}

TEST_F(FrameLoopTest, APausedPassOnlyBeginsForTheTools) {
    std::vector<std::string> calls;
    platform.calls = &calls;
    // The tool hears of the pass before the poll reveals that the screen is hidden, so passBegins
    // cannot be taken as a promise that a step follows.
    platform.script = {{{}, PlatformState{true, true, false}}};
    Recorder tool("tool", calls);
    FrameLoop loop(engine(), platform);
    loop.add(tool);
    loop.runOnce();
    EXPECT_THAT(calls, ElementsAre("tool.pass", "poll", "idle"));
}

TEST_F(FrameLoopTest, AToolEndsTheLoopBeforeOrAfterAStep) {
    std::vector<std::string> calls;
    Recorder before("before", calls);
    // Refusing frame 3 before its step leaves two frames done, while refusing after it, as the
    // second loop does, leaves three. No frame limit is given, so the tools alone end these loops.
    before.stopBefore = 3;
    FrameLoop first(engine(), platform);
    first.add(before);
    first.run();
    EXPECT_EQ(first.frames(), 2) << "the third frame is not stepped";

    Recorder after("after", calls);
    after.stopAfter = 3;
    // A new loop on the same engine and platform counts from 1 again, so the stop at 3 is relative
    // to this loop and not to the frames the first one ran.
    FrameLoop second(engine(), platform);
    second.add(after);
    second.run();
    EXPECT_EQ(second.frames(), 3);
}

// While a replay feeds the input, the platform's pointers are left out.
TEST_F(FrameLoopTest, ThePlatformsPointersCanBeLeftOut) {
    FrameLoop::Options options;
    options.frames = 1;
    // The platform is still polled, since its state is needed too; only the finger in the script
    // is kept from the engine, so the count stays 0 after one poll.
    options.platformPointers = false;
    platform.script = {{{{K::Down, true, 3, {50, 50}}}, {}}};
    FrameLoop loop(engine(), platform, options);
    loop.run();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(platform.polls, 1);
}

TEST(FrameLoopConfigure, AFixedClockWhereAskedOrThePlatformHasNoneElseTheWallClock) {
    ScriptedPlatform windowed;
    EngineConfig wall;
    // The scripted platform asks for no clock of its own and the third argument is left out, so
    // this is the path to the wall clock.
    FrameLoop::configure(wall, windowed);
    EXPECT_NE(dynamic_cast<WallClock*>(wall.clock.get()), nullptr);
    EngineConfig fixed;
    // The same platform with a fixed clock asked for: the request wins, and each frame lasts a
    // sixtieth of a second.
    FrameLoop::configure(fixed, windowed, true);
    auto* clock = dynamic_cast<FixedClock*>(fixed.clock.get());
    ASSERT_NE(clock, nullptr);
    EXPECT_DOUBLE_EQ(clock->step(), 1.0 / 60.0);
    EXPECT_EQ(fixed.preferences, nullptr) << "no storage of its own: the engine's file";
}

// Only what the platform has replaces the engine's own.
TEST_F(FrameLoopTest, AttachGivesTheSurfaceAndLeavesWhatThePlatformLacks) {
    // The recorders must be in place before attach(), so that the pointer checks below can show
    // that it left them alone. The platform attached here offers neither haptics nor reachability.
    auto recorders = Services::of(engine()).useRecorders();
    ScriptedPlatform small;
    SurfaceRequest request;
    request.width = 270;
    request.height = 480;
    ASSERT_TRUE(small.attach(engine(), request));
    EXPECT_EQ(small.engine(), &engine());
    EXPECT_EQ(engine().system<RenderSystem>().backend().width(), 270);
    EXPECT_EQ(&Services::of(engine()).haptics(), &recorders.haptics);
    EXPECT_EQ(&Services::of(engine()).reachability(), &recorders.reachability);

    // makeSurface() returns null here. A failed attach must change nothing: the platform gets no
    // engine, and the engine keeps the 270-pixel screen of the attach before.
    ScriptedPlatform none;
    none.noSurface = true;
    EXPECT_FALSE(none.attach(engine()));
    EXPECT_EQ(none.engine(), nullptr);
    EXPECT_EQ(engine().system<RenderSystem>().backend().width(), 270) << "the screen it had stays";
}

// Both calls report failure through their return value, but only the first one logs, so repeated
// attempts do not fill the log.
TEST_F(FrameLoopTest, APlatformThatCannotReadItsScreenSaysSoOnce) {
    EXPECT_FALSE(platform.saveScreen("a.png"));
    EXPECT_FALSE(platform.saveScreen("b.png"));
    ASSERT_EQ(log().texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log().texts(LogLevel::Error)[0], testing::HasSubstr("cannot read its screen"));
}

}  // namespace
