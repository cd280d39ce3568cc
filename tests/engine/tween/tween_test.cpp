/*
 * Steps a simulated engine through tweens and delayed calls, checking the values they write and
 * the frames in which their callbacks run. Callbacks append to a shared list of events, usually as
 * name and frame, so one comparison covers both order and timing. Durations turn into frames at 60
 * a second, counted from the frame in which the tween was made. Later tests change the tween
 * system from inside its own callbacks and reuse its slots thousands of times.
 */
#include <gmock/gmock.h>

#include "engine/core/color_target.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class TweenTest : public testsupport::EngineTest {
  protected:
    SceneObject& box = engine().createObject("Box");
    float x() const { return box.transform().localPosition().x; }
    // The text is copied into the callback, but the frame number is read only when the callback
    // runs.
    auto note(std::string s) {
        return [this, s] { events.push_back(s + "@" + std::to_string(frame())); };
    }
};

TEST_F(TweenTest, ValuesFollowTheCurveAndTheCallbackRunsOnceAtTheEnd) {
    Tween::moveLocalX(box, 100, 1).setEase(Ease::Linear).setOnComplete(note("done"));
    step(15);
    EXPECT_NEAR(x(), 25, 1e-3);
    step(15);
    EXPECT_NEAR(x(), 50, 1e-3);
    // These bring the count to 59 frames, the last one before the end. The 60th must land on
    // exactly 100 and call back once.
    step(29);
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(x(), 100);
    step(5);
    EXPECT_THAT(events, ElementsAre("done@60"));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::moveLocalX(box, 100, 1);
    step(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way.
    EXPECT_NEAR(x(), 75, 1e-3);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    Tween::moveLocalX(box, 100, 1).setDelay(0.5f).setEase(Ease::Linear);
    step(15);
    box.transform().setLocalPosition({60, 0, 0});  // moved during the delay
    // The delay ends at frame 30, and 30 more frames are half the duration: 60 + (100 - 60) / 2 =
    // 80. A start value read at creation would give 50.
    step(15 + 30);
    EXPECT_NEAR(x(), 80, 1e-3);  // halfway from 60
}

TEST_F(TweenTest, CallbacksRunInTheOrderTheTweensWereMade) {
    SceneObject& other = engine().createObject("Other");
    Tween::delayedCall(0.5f, note("first"));
    Tween::scale(other, {2, 2, 2}, 0.5f).setOnComplete(note("second"));
    Tween::moveLocalX(box, 1, 0.5f).setOnComplete([&] {
        events.push_back("third");
        // A callback may start the next tween on the same target.
        Tween::moveLocalX(box, 2, 0.5f).setOnComplete(note("chained"));
    });
    advance(1.1);
    // The chained tween is made in frame 30 and lasts 30 frames, so it ends in frame 60.
    EXPECT_THAT(events, ElementsAre("first@30", "second@30", "third", "chained@60"));
    EXPECT_EQ(x(), 2);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameEndsItsDurationAfterThatFrame) {
    step(3);
    TweenId id = Tween::delayedCall(0.2f, note("fired")).id();
    EXPECT_TRUE(Tween::isTweening(id));
    // 0.2 s is 12 frames, counted from frame 3. Eleven of them must not be enough.
    step(11);
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_THAT(events, ElementsAre("fired@15"));
    EXPECT_FALSE(Tween::isTweening(id));
}

TEST_F(TweenTest, CancelByIdOrByTargetStopsWithoutCallingBackUnlessAsked) {
    TweenId a = Tween::moveLocalX(box, 100, 1).setOnComplete(note("a")).id();
    TweenId b = Tween::moveLocalY(box, 100, 1).setOnComplete(note("b")).id();
    TweenId c = Tween::delayedCall(1, note("c")).id();
    step(10);
    EXPECT_TRUE(Tween::cancel(a));
    EXPECT_FALSE(Tween::cancel(a));
    EXPECT_FALSE(Tween::isTweening(a));
    EXPECT_TRUE(Tween::isTweening(b));
    // Only b is left on the box: a is already cancelled, and c was made without a target, so it is
    // not counted.
    EXPECT_EQ(Tween::cancel(box), 1);
    // The second argument asks for the callback, which runs at once, in frame 10.
    EXPECT_TRUE(Tween::cancel(c, true));
    float stoppedAt = x();
    advance(2);
    EXPECT_THAT(events, ElementsAre("c@10"));
    EXPECT_EQ(x(), stoppedAt);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensAndDelayedCallsSilently) {
    Tween::moveLocalX(box, 100, 0.5f).setOnComplete(note("tween"));
    Tween::delayedCall(box, 0.5f, note("delayed"));
    Tween::delayedCall(0.5f, note("untargeted"));
    step(5);
    engine().destroy(box);
    advance(1);
    EXPECT_THAT(events, ElementsAre("untargeted@30"));
    // The destroyed target's entries must leave the system too, not just fall silent.
    EXPECT_EQ(Tween::system().activeCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    engine().setTimeScale(0);
    Tween::moveLocalX(box, 10, 0.5f).setUnscaledTime().setOnComplete(note("unscaled"));
    Tween::moveLocalY(box, 10, 0.5f).setOnComplete(note("scaled"));
    advance(1);
    EXPECT_THAT(events, ElementsAre("unscaled@30"));
    EXPECT_EQ(box.transform().localPosition().y, 0);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndEndlessOnesNeverComplete) {
    SceneObject& pong = engine().createObject("Pong");
    SceneObject& endless = engine().createObject("Endless");
    Tween::moveLocalX(box, 10, 0.5f).setEase(Ease::Linear).setLoops(3).setOnComplete(note("restart"));
    Tween::moveLocalX(pong, 10, 0.5f).setEase(Ease::Linear).setLoops(2, LoopType::PingPong).setOnComplete(note("pong"));
    TweenId e = Tween::moveLocalX(endless, 10, 0.5f).setLoops(0).setOnComplete(note("endless")).id();
    step(45);  // halfway through the second pass
    EXPECT_NEAR(x(), 5, 1e-3);
    EXPECT_NEAR(pong.transform().localPosition().x, 5, 1e-3);  // on its way back
    advance(2);
    // Two passes of 30 frames end at 60 and three at 90. The ping-pong's second pass runs
    // backwards, so it finishes at its start value, 0.
    EXPECT_THAT(events, ElementsAre("pong@60", "restart@90"));
    EXPECT_EQ(pong.transform().localPosition().x, 0);
    EXPECT_TRUE(Tween::isTweening(e));
}

TEST_F(TweenTest, RotationTurnsTheShorterWayOnEachAxis) {
    box.transform().setLocalEulerAngles({0, 0, 350});
    Tween::rotateLocal(box, {0, 0, 10}, 1).setEase(Ease::Linear);
    step(30);
    float z = box.transform().localEulerAngles().z;
    // Halfway from 350 to 10 by the short way is 0, which may be read as slightly above 0 or
    // slightly below 360.
    EXPECT_TRUE(z < 1e-2f || z > 360 - 1e-2f) << z;  // through 0, not through 180
    step(30);
    EXPECT_NEAR(box.transform().localEulerAngles().z, 10, 1e-3);
}

class Tinted : public Component, public ColorTarget {
  public:
    Color c{1, 0, 0, 1};
    Color color() const override { return c; }
    void setColor(Color v) override { c = v; }
};

TEST_F(TweenTest, ColourAndAlphaDriveTheFirstColourTarget) {
    auto* t = box.addComponent<Tinted>();
    Tween::color(box, {0, 0, 1, 1}, 1).setEase(Ease::Linear);
    step(30);
    EXPECT_NEAR(t->c.r, 0.5f, 1e-3);
    EXPECT_NEAR(t->c.b, 0.5f, 1e-3);
    step(30);
    Tween::alpha(box, 0, 1).setEase(Ease::Linear);
    step(30);
    EXPECT_NEAR(t->c.a, 0.5f, 1e-3);
    EXPECT_EQ(t->c.b, 1);
}

TEST_F(TweenTest, ValueTweensReportEveryFrame) {
    std::vector<float> seen;
    Tween::value(nullptr, 10, 20, 0.05f, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
    step(4);
    // 0.05 s is three frames, so the fourth step must report nothing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 13.333f, 1e-2);
    EXPECT_EQ(seen[2], 20);
}

// What an onValue callback does to the tween system while it runs; the
// callback's own captured state is read afterwards, so a callback freed or
// moved under its feet shows (under the address sanitizer at least).
struct CallbackCase {
    const char* name;
    void (*act)(TweenId self, SceneObject& box);
};

class ValueCallbackTest : public TweenTest, public testing::WithParamInterface<CallbackCase> {};

TEST_P(ValueCallbackTest, MayChangeTheTweensAroundIt) {
    auto act = GetParam().act;
    std::string state(64, 'x');  // too big for the callback's inline storage
    std::vector<std::string> seen;
    // The callback needs an id that exists only once the tween is made. Sharing a holder lets it
    // be filled in afterwards, before the first step runs the callback.
    auto self = std::make_shared<TweenId>(0);
    *self = Tween::value(&box, 0, 1, 0.5f, [this, act, self, state, &seen](float) {
                act(*self, box);
                seen.push_back(state);
            }).id();
    step(40);
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen) EXPECT_EQ(s, std::string(64, 'x'));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ValueCallbackTest,
    testing::Values(CallbackCase{"CancelsItself", [](TweenId self, SceneObject&) { Tween::cancel(self); }},
                    CallbackCase{"StartsManyTweens",
                                 [](TweenId, SceneObject&) {
                                     // So many additions may force the storage of the tweens to
                                     // grow while this callback is still running.
                                     for (int i = 0; i < 200; ++i) Tween::delayedCall(1, [] {});
                                 }},
                    CallbackCase{"CancelsItselfAndStartsMore",
                                 [](TweenId self, SceneObject& box) {
                                     Tween::cancel(self);
                                     for (int i = 0; i < 200; ++i) Tween::moveLocalX(box, 1, 1);
                                 }},
                    CallbackCase{"DestroysItsTarget", [](TweenId, SceneObject& box) { box.engine().destroy(box); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenTest, AnOldIdNeverNamesALaterTweenOfTheSameSlot) {
    // One slot reused many times over, as a long session reuses it.
    TweenId first = Tween::delayedCall(0, [] {}).id();
    step();
    TweenId last = 0;
    for (int i = 0; i < 5000; ++i) {
        last = Tween::delayedCall(10, [] {}).id();
        ASSERT_TRUE(Tween::isTweening(last)) << "reuse " << i;
        // The first tween ended long ago, so its id must fail on every reuse, while the current
        // one is live and could be cancelled by mistake.
        ASSERT_FALSE(Tween::cancel(first)) << "reuse " << i;
        ASSERT_TRUE(Tween::cancel(last));
        step();
    }
    TweenId next = Tween::delayedCall(10, note("runs")).id();
    EXPECT_NE(next, first);
    EXPECT_FALSE(Tween::cancel(first));
    EXPECT_FALSE(Tween::cancel(last));
    advance(10.1);
    EXPECT_THAT(events, testing::SizeIs(1));
}

}  // namespace
