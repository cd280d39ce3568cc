/*
 * Runs the button press and shine effects directly on a bare button under a canvas and samples
 * scale, position and input state as time advances. A press effect switches the input dispatcher
 * off for its duration, so the dispatcher doubles as a clock for its end. The shine effects move a
 * rect along x and hand control back through a callback or a tween id.
 */
#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/ReadingComfort.h"
#include "game/ui/effects/EffectsUtil.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class EffectsUtilTest : public testsupport::GameTestBase {
  protected:
    EffectsUtilTest() {
        SceneObject& es = engine().createObject("EventSystem");
        dispatcher = es.addComponent<UIInputDispatcher>();
        SceneObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<Canvas>();
        button = &engine().createObject("Button", &canvas);
        UIRect::of(*button);
        step();
    }
    float scale() const { return button->transform().localScale().x; }
    UIInputDispatcher* dispatcher = nullptr;
    SceneObject* button = nullptr;
};

TEST_F(EffectsUtilTest, ThePressSwellsSpringsBackAndHoldsInputForItsDuration) {
    std::vector<std::string> order;
    EffectsUtil::ButtonClickEffect(
        *button,
        [&] {
            // The string captures the state at the moment of the callback, so the comparison below
            // proves the order: scale back at 1 and input on, and only then the follow-up.
            // std::to_string prints six decimals, hence 1.000000.
            order.push_back(std::string("done, input ") + (dispatcher->enabled() ? "on" : "off") + ", scale " +
                            std::to_string(scale()));
        },
        0.2f);
    EXPECT_NEAR(scale(), 1.1f, 1e-5);
    EXPECT_FALSE(dispatcher->enabled());
    int framesOff = 0;
    // The limit of 30 frames ends the loop if input never returns, and the count of 12 then fails.
    while (!dispatcher->enabled() && framesOff < 30) {
        step();
        ++framesOff;
    }
    EXPECT_EQ(framesOff, 12);  // 0.2 s
    EXPECT_THAT(order, ElementsAre("done, input on, scale 1.000000"));
    EXPECT_EQ(scale(), 1.0f);
}

// A follow-up never comes for a button destroyed during its press, but input
// must come back all the same, for both variants that switch it off.
TEST_F(EffectsUtilTest, InputComesBackWhenThePressedButtonIsDestroyed) {
    // The plain variant goes first and has to give input back, because the guarded one refuses to
    // start while input is off.
    for (bool guarded : {false, true}) {
        SCOPED_TRACE(guarded ? "guarded" : "plain");
        SceneObject& doomed = engine().createObject("Doomed", button->parent());
        bool followedUp = false;
        if (guarded)
            EffectsUtil::ButtonClickEffect(
                doomed, [&] { followedUp = true; }, nullptr, 0.2f);
        else
            EffectsUtil::ButtonClickEffect(
                doomed, [&] { followedUp = true; }, 0.2f);
        engine().destroy(doomed);
        // Eleven frames are one short of the 0.2 s, so input may not return early just because the
        // button is gone.
        step(11);
        EXPECT_FALSE(dispatcher->enabled());
        step();  // 0.2 s after the press
        EXPECT_TRUE(dispatcher->enabled());
        EXPECT_FALSE(followedUp);
    }
}

TEST_F(EffectsUtilTest, AButtonAuthoredSmallerEndsAtScaleOne) {
    // The swell multiplies the current scale: 0.8 * 1.1 = 0.88. The press then springs back to 0.8
    // for the follow-up, and only afterwards is the scale set to 1.
    button->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    float seenInFollowUp = 0;
    EffectsUtil::ButtonClickEffect(
        *button, [&] { seenInFollowUp = scale(); }, 0.2f);
    EXPECT_NEAR(scale(), 0.88f, 1e-5);
    advance(0.25);
    EXPECT_NEAR(seenInFollowUp, 0.8f, 1e-5);  // the follow-up runs before the reset
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(EffectsUtilTest, TheGuardedVariantRefusesWhileInputIsOff) {
    // This first effect is only here to switch input off, so that the guarded call below meets a
    // disabled dispatcher.
    EffectsUtil::ButtonClickEffect(*button, nullptr, 0.2f);
    bool other = false, main = false;
    EffectsUtil::ButtonClickEffect(
        *button, [&] { main = true; }, [&] { other = true; }, 0.2f);
    // The alternative action runs within the call itself, with no time advanced. The main action
    // is dropped, not postponed: it has still not run after input is back.
    EXPECT_TRUE(other);
    EXPECT_THAT(log().texts(), ElementsAre("Return from Event System", "Another Action"));
    advance(0.3);
    EXPECT_FALSE(main);
    EffectsUtil::ButtonClickEffect(
        *button, [&] { main = true; }, [&] { other = false; }, 0.2f);
    advance(0.3);
    EXPECT_TRUE(main);
    EXPECT_EQ(log().count("Main Action"), 1);
    EXPECT_EQ(scale(), 1.0f);  // from the first, plain effect; this one leaves the scale
}

TEST_F(EffectsUtilTest, TheTextShineReachesTheMiddleWaitsAndGoesOn) {
    UIRect& shine = UIRect::of(engine().createObject("Shine", button));
    bool done = false;
    // The duration is that of one half, not of the whole way: 0.5 s from -300 to 0, a wait of 0.8
    // s, then 0.5 s from 0 to 300, 1.8 s in all.
    EffectsUtil::TextShineEffect(-300, 300, shine, 0.5f, [&] { done = true; });
    EXPECT_EQ(shine.anchoredPosition().x, -300);
    advance(0.5);
    EXPECT_NEAR(shine.anchoredPosition().x, 0, 1e-3);
    advance(0.8);
    EXPECT_NEAR(shine.anchoredPosition().x, 0, 1e-3);
    // This is 1.55 s after the start, halfway through the second half, so x is 150. The callback
    // may come only at the very end.
    advance(0.25);
    EXPECT_NEAR(shine.anchoredPosition().x, 150, 1e-3);
    EXPECT_FALSE(done);
    advance(0.25);
    EXPECT_NEAR(shine.anchoredPosition().x, 300, 1e-3);
    EXPECT_TRUE(done);
}

TEST_F(EffectsUtilTest, TheButtonShineRepeatsUntilCancelled) {
    UIRect& shine = UIRect::of(engine().createObject("Shine", button));
    // The effect does not finish by itself. The returned id is the caller's means of stopping it.
    TweenId id = EffectsUtil::ButtonShineEffect(-100, 100, shine, 1.0f, nullptr);
    advance(1.5);
    EXPECT_NEAR(shine.anchoredPosition().x, 0, 1e-3);  // halfway through the second pass
    EXPECT_TRUE(Tween::isTweening(id));
    Tween::cancel(id);
    EXPECT_FALSE(Tween::isTweening(id));
}

TEST_F(EffectsUtilTest, WithReducedMotionTheShinesStayPutButKeepTheirTimesAndCallbacks) {
    Prefs::setInt(ReadingComfort::reducedMotionKey, 1);
    UIRect& text = UIRect::of(engine().createObject("TextShine", button));
    UIRect& shine = UIRect::of(engine().createObject("ButtonShine", button));
    bool done = false;
    EffectsUtil::TextShineEffect(-300, 300, text, 0.5f, [&] { done = true; });
    TweenId id = EffectsUtil::ButtonShineEffect(-100, 100, shine, 1.0f, nullptr);
    // The three checks at 0.5, 1.0 and 1.5 s fall at the middle, in the wait and in the second
    // half of the text shine, where x would otherwise be 0, 0 and 120.
    for (int i = 0; i < 3; ++i) {
        advance(0.5);
        EXPECT_EQ(text.anchoredPosition().x, -300);
        EXPECT_EQ(shine.anchoredPosition().x, -100);
    }
    EXPECT_FALSE(done);
    // The total is now 1.85 s, just past the 1.8 s at which the callback is due. The button shine
    // still has a live tween after more than one pass, so callers can cancel it by id as usual.
    advance(0.35);
    EXPECT_TRUE(done);  // 0.5 + 0.8 + 0.5 s, as with the motion
    EXPECT_TRUE(Tween::isTweening(id));
}

}  // namespace
