/*
 * Steps the engine frame by frame and checks how an AnimateMe entrance moves, scales or fades its
 * object. The expected counts rest on 60 frames per second, so 0.3 s is 18 frames. Each test
 * builds an inactive object, sets the component's options, activates the object to start the
 * entrance, and then counts frames or samples the pose. Changing the time scale shows which parts
 * follow game time and which follow real time. The last suite switches reduced motion on and
 * expects a fade in place of the movement.
 */
#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text_mesh_label.h"
#include "game/shared/ReadingComfort.h"
#include "game/ui/effects/AnimateMe.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class AnimateMeTest : public testsupport::EngineTest {
  protected:
    // An object at `at` with an entrance, not yet active.
    AnimateMe& make(AnimationType type, Vec3 at = {2, 3, 0}) {
        // The object is deactivated before the component is added, because activation starts the
        // entrance. Tests can therefore still set options on the returned reference, and the
        // position set here is already the resting place when the entrance begins.
        SceneObject& o = engine().createObject("Panel");
        o.setActive(false);
        o.transform().setPosition(at);
        auto* a = o.addComponent<AnimateMe>();
        a->animationType = type;
        return *a;
    }
    Vec3 position(AnimateMe& a) const { return a.transform().position(); }
    Vec3 scale(AnimateMe& a) const { return a.transform().localScale(); }
    // Frames stepped until `done` holds (at most 400).
    int framesUntil(const std::function<bool()>& done) {
        // The condition is tested before each step, so one that already holds gives 0. One that
        // never holds gives 400, which fails the caller's exact count instead of hanging the test.
        int n = 0;
        while (!done() && n < 400) {
            step();
            ++n;
        }
        return n;
    }
};

// `from` is where the object must stand right after activation, given a resting place of (2, 3,
// 0).
struct SlideCase {
    AnimationType type;
    Vec3 from;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlideCase. It prints the enum as its number.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << static_cast<int>(c.type);
}

class SlideTest : public AnimateMeTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, JumpsAsideAndArrivesIn0_3SecondsOfRealTime) {
    engine().setTimeScale(0.5);  // the entrance ignores it
    AnimateMe& a = make(GetParam().type);
    a.object().setActive(true);
    EXPECT_EQ(position(a), GetParam().from);
    // Exact equality is intended: the slide has to end on the resting place itself, not close to
    // it. If the entrance followed the time scale of 0.5, the count would be 36.
    EXPECT_EQ(framesUntil([&] { return position(a) == Vec3{2, 3, 0}; }), 18);
}

// The horizontal slides start 10 units away and the vertical ones 15: from x = 2 that gives -8 and
// 12, from y = 3 it gives 18 and -12. The other coordinates stay as they are.
INSTANTIATE_TEST_SUITE_P(Entrances, SlideTest,
                         testing::Values(SlideCase{AnimationType::FromLeftPosition, {-8, 3, 0}},
                                         SlideCase{AnimationType::FromRightPosition, {12, 3, 0}},
                                         SlideCase{AnimationType::FromTopPosition, {2, 18, 0}},
                                         SlideCase{AnimationType::FromBottomPosition, {2, -12, 0}}));

TEST_F(AnimateMeTest, AScaleEntranceGrowsFromNothingInXAndYOrShrinksFromFiveTimes) {
    AnimateMe& grow = make(AnimationType::Scale);
    grow.object().setActive(true);
    EXPECT_EQ(scale(grow), (Vec3{0, 0, 1}));
    AnimateMe& shrink = make(AnimationType::Scale);
    shrink.IsReverseScale = true;
    shrink.IsBounceEffect = true;
    shrink.object().setActive(true);
    EXPECT_EQ(scale(shrink), (Vec3{5, 5, 5}));
    // Nine of the 18 frames are half the entrance, so the growing panel is near 0.5 in x and y,
    // while z stays 1 throughout. The shrinking one, with its bounce, is compared only at the
    // start and the end.
    step(9);
    EXPECT_NEAR(scale(grow).x, 0.5f, 0.01f);
    EXPECT_EQ(scale(grow).z, 1.0f);
    step(9);
    EXPECT_EQ(scale(grow), (Vec3{1, 1, 1}));
    EXPECT_EQ(scale(shrink), (Vec3{1, 1, 1}));
}

TEST_F(AnimateMeTest, ADelayOnTimeScaleStretchesWithTheTimeScaleButTheEntranceDoesNot) {
    for (double timeScale : {1.0, 0.5}) {
        engine().setTimeScale(timeScale);
        AnimateMe& a = make(AnimationType::FromTopPosition);
        a.IsDelayOnTimeScale = true;
        a.object().setActive(true);
        EXPECT_EQ(position(a), (Vec3{2, 3, 0}));  // it jumps when the entrance starts
        // The wait ends when the panel jumps up to its starting point, the first moment y exceeds
        // 3. Both counts are the same 0.7 s of game time: 42 frames at scale 1, and 84 at scale
        // 0.5, where each frame is worth half as much. The slide after it takes 18 frames either
        // way.
        int waited = framesUntil([&] { return position(a).y > 3; });
        EXPECT_EQ(waited, timeScale == 1.0 ? 42 : 84) << "time scale " << timeScale;
        EXPECT_EQ(framesUntil([&] { return position(a) == Vec3{2, 3, 0}; }), 18);
        engine().destroy(a.object());
    }
}

TEST_F(AnimateMeTest, ADelayAloneIsCountedDownInRealTime) {
    engine().setTimeScale(0);  // a paused game still shows its panels
    AnimateMe& a = make(AnimationType::Scale);
    a.IsDelay = true;
    // Equal ends leave no choice within the range, so the wait is exactly 0.5 s and the frame
    // count below can be exact.
    a.DelayRange = {0.5f, 0.5f};
    a.object().setActive(true);
    EXPECT_FLOAT_EQ(a.timerWait, 0.5f);
    int waited = framesUntil([&] { return scale(a).x > 0; });
    EXPECT_EQ(waited, 31);  // starts after 30 frames of counting, moves in the next
    // The entrance began after frame 30 and lasts 18, so it is over at frame 48. These steps reach
    // frame 49.
    step(18);
    EXPECT_EQ(scale(a), (Vec3{1, 1, 1}));
}

TEST_F(AnimateMeTest, DeactivatingCancelsAPendingEntranceAndReactivatingReplaysIt) {
    AnimateMe& a = make(AnimationType::Scale);
    a.IsDelayOnTimeScale = true;
    // The wait falls between 12 and 36 frames, so the 5 steps below always end inside it.
    a.DelayRange = {0.2f, 0.6f};
    a.object().setActive(true);
    step(5);
    a.object().setActive(false);
    EXPECT_EQ(scale(a), (Vec3{0, 0, 1}));
    // Even the longest wait plus the entrance would be over after 36 + 18 = 54 frames. By now 65
    // have passed, so an entrance that had not been cancelled would have left the scale at 1.
    step(60);
    EXPECT_EQ(scale(a), (Vec3{0, 0, 1}));  // the cancelled entrance did not play meanwhile
    a.IsDelayOnTimeScale = false;
    a.object().setActive(true);
    // With the delay off, the replay needs 18 frames, and one more is allowed. Deactivating
    // afterwards puts the object back at the starting scale, ready for the next activation.
    step(19);
    EXPECT_EQ(scale(a), (Vec3{1, 1, 1}));
    a.object().setActive(false);
    EXPECT_EQ(scale(a), (Vec3{0, 0, 1}));
}

TEST_F(AnimateMeTest, FadingInNeedsAnImage) {
    AnimateMe& plain = make(AnimationType::None);
    plain.IsFadeToo = true;
    plain.object().setActive(true);  // nothing to fade: nothing happens
    AnimateMe& a = make(AnimationType::None);
    a.IsFadeToo = true;
    // The image is added while the object is still inactive, so it is there when the entrance
    // looks for something to fade.
    Image* image = a.object().addComponent<Image>();
    image->setColor({1, 0.5f, 0.25f, 1});
    a.object().setActive(true);
    EXPECT_EQ(image->color().a, 0.0f);
    // The plain fade runs for 120 frames, far longer than a slide: alpha is about 0.5 after 60.
    // The final check covers the whole colour, since only alpha may change on the way.
    step(60);
    EXPECT_NEAR(image->color().a, 0.5f, 0.01f);
    step(60);
    EXPECT_EQ(image->color(), (Color{1, 0.5f, 0.25f, 1}));
}

// With reduced motion the object stands where and as large as it belongs from
// the first frame, and only its graphics, those below it too, fade in.
class ReducedMotionTest : public AnimateMeTest, public testing::WithParamInterface<AnimationType> {
  protected:
    // The preference is stored before a test body activates anything, so the entrance finds it set
    // when it starts.
    ReducedMotionTest() { Prefs::setInt(ReadingComfort::reducedMotionKey, 1); }
};

TEST_P(ReducedMotionTest, TheEntranceIsAFadeIn0_2SecondsOfRealTimeWithoutMoving) {
    engine().setTimeScale(0.5);  // the fade ignores it
    AnimateMe& a = make(GetParam());
    // Without reduced motion, a reversed scale entrance would start at five times the size. The
    // checks for scale 1 below would catch that.
    a.IsReverseScale = true;
    Image* card = a.object().addComponent<Image>();
    card->setColor({1, 1, 1, 0.8f});
    SceneObject& title = engine().createObject("Title", &a.object());
    auto* label = title.addComponent<TextMeshLabel>();
    // This child stays inactive throughout, yet its image has to fade with the others. Otherwise
    // it would be out of step if something switched it on during the entrance.
    SceneObject& hidden = engine().createObject("Off", &a.object());
    hidden.setActive(false);
    Image* off = hidden.addComponent<Image>();

    for (int round = 0; round < 2; ++round) {  // deactivating midway leaves the colours whole
        a.object().setActive(true);
        EXPECT_EQ(position(a), (Vec3{2, 3, 0}));
        EXPECT_EQ(scale(a), (Vec3{1, 1, 1}));
        EXPECT_EQ(card->color().a, 0.0f);
        EXPECT_EQ(label->color().a, 0.0f);
        EXPECT_EQ(off->color().a, 0.0f);
        step(7);
        // Alpha runs towards the authored 0.8 and not towards 1: after 7 of 12 frames it is 0.8 *
        // 7 / 12, about 0.47.
        EXPECT_NEAR(card->color().a, 0.8f * 7 / 12, 0.01f);  // 12 frames in all
        if (round == 0) {
            // Stopping midway has to restore the authored alphas at once. If the card kept 0.47,
            // the second round would take that as its target and the card would stay too faint.
            a.object().setActive(false);
            EXPECT_EQ(card->color().a, 0.8f);
            EXPECT_EQ(label->color().a, 1.0f);
            continue;
        }
        EXPECT_EQ(framesUntil([&] { return label->color().a == 1.0f; }), 5);
        EXPECT_EQ(card->color().a, 0.8f);
        EXPECT_EQ(off->color().a, 1.0f);
        EXPECT_EQ(position(a), (Vec3{2, 3, 0}));
        EXPECT_EQ(scale(a), (Vec3{1, 1, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Entrances, ReducedMotionTest,
                         testing::Values(AnimationType::Scale, AnimationType::FromLeftPosition,
                                         AnimationType::FromBottomPosition));

}  // namespace
