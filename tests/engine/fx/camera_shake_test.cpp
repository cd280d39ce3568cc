/*
 * Steps a test engine at 60 frames a second and checks that a shaken object is displaced while
 * drawn and back at its rest placement afterwards. The fixture places one camera with a shake
 * component on it; a test starts shakes, steps frames, then compares the transform or the
 * component's reported offsets with the rest values. Small helper components read or move the
 * object from inside the frame, which tells what update sees apart from what the GUI pass sees.
 * Two parameterised fixtures run the same checks over several fade times and clocks. The noise
 * function is tested by itself, without an engine.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/fx/camera_shake.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// No coordinate is zero, so a component that reset its object to the origin instead of to its rest
// placement would fail.
constexpr Vec3 kRestPosition{1.25f, -3.5f, -10.0f};
const Vec3 kRestEuler{10.0f, 20.0f, 5.0f};

// Largest absolute axis value, not the length: (0.1, -0.2, 0) gives 0.2. The limits in these tests
// hold per axis, so a length would be the wrong thing to compare.
float largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Writes down where the object is when it runs: in update (what game code
// sees) and in the GUI pass (what was drawn).
class PlacementProbe : public Component {
  public:
    // One entry per call, so a single wrong frame in a long run is still caught.
    std::vector<Vec3> inUpdate, inGUI;
    std::vector<Quat> rotationInUpdate;
    void update() override {
        inUpdate.push_back(transform().localPosition());
        rotationInUpdate.push_back(transform().localRotation());
    }
    void onGUI() override { inGUI.push_back(transform().localPosition()); }
};

// Moves its object every frame, as a tween or a camera controller would.
class Mover : public Component {
  public:
    // When false, the new position is built from the one read back. A shake offset still in the
    // transform during update would then be kept for good and pile up.
    bool absolute = true;
    void update() override {
        auto t = static_cast<float>(engine().time().time);
        if (absolute)
            transform().setLocalPosition({t, 2 * t, -10});
        else
            transform().setLocalPosition(transform().localPosition() + Vec3{0.5f, 0, 0});
    }
};

class CameraShakeTest : public testsupport::EngineTest {
  protected:
    // Declared before shake because members initialise in declaration order and shake is added to
    // this object. The base fixture is already constructed by then, so engine() can be used here.
    SceneObject& camera = makeCamera("Camera");
    CameraShake& shake = *camera.addComponent<CameraShake>();

    SceneObject& makeCamera(const char* name) {
        SceneObject& o = engine().createObject(name);
        o.transform().setLocalPosition(kRestPosition);
        o.transform().setLocalEulerAngles(kRestEuler);
        return o;
    }
    // Between frames the transform still holds the placement that was drawn, so after step() this
    // is the current shake offset.
    Vec3 offset() const { return camera.transform().localPosition() - kRestPosition; }
    // Rounds instead of truncating, because float sums such as 0.5f + 0.1f are not exact: 0.6 s
    // must give 36 frames whichever side the error falls on.
    static int frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
};

// The fades take 1.6 s together, 96 frames, and the loop records the largest offset over all of
// them.
TEST_F(CameraShakeTest, ShakesThenReturnsExactlyToRest) {
    const Quat rest = camera.transform().localRotation();
    shake.shakeOnce(2, 2, 0.8f, 0.8f);
    float most = 0;
    for (int i = 0; i < frames(1.6); ++i) {
        step();
        most = std::max(most, largest(offset()));
    }
    EXPECT_GT(most, 0.05f) << "it visibly moved";
    EXPECT_LE(most, 2 * 0.1f + 1e-5f) << "never beyond magnitude x influence";
    // Goes two frames past the fades, so the checks below do not depend on which frame drops the
    // finished shake.
    step(2);
    EXPECT_EQ(shake.activeShakeCount(), 0);
    // Compared without a tolerance: taking the offset off again in float arithmetic could leave a
    // small residue, and that would count as a failure.
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
    EXPECT_EQ(camera.transform().localRotation(), rest);
}

// Both lists come from the same 60 frames. To satisfy them the offset has to go on after update
// and come off before the next update.
TEST_F(CameraShakeTest, GameCodeSeesTheRestPlacementAndOnlyTheDrawingIsShaken) {
    auto* probe = camera.addComponent<PlacementProbe>();
    const Quat rest = camera.transform().localRotation();
    shake.shakeOnce(2, 2, 0.8f, 0.8f);
    // 60 of the shake's 96 frames, so it is still running when the recording stops.
    step(frames(1.0));
    float drawn = 0;
    for (Vec3 p : probe->inGUI) drawn = std::max(drawn, largest(p - kRestPosition));
    EXPECT_GT(drawn, 0.05f);
    for (Vec3 p : probe->inUpdate) EXPECT_EQ(p, kRestPosition);
    for (Quat q : probe->rotationInUpdate) EXPECT_EQ(q, rest);
}

// The objects move, so there is no fixed rest to compare with. An unshaken twin with the same
// mover supplies the expected placement, and any shake offset that reached the mover would drive
// the two apart.
TEST_F(CameraShakeTest, MovesMadeByOtherCodeAreKept) {
    for (bool absolute : {true, false}) {
        SCOPED_TRACE(absolute ? "absolute mover" : "relative mover");
        SceneObject& shaken = makeCamera("Shaken");
        SceneObject& still = makeCamera("Still");
        auto* shakenMover = shaken.addComponent<Mover>();
        auto* stillMover = still.addComponent<Mover>();
        shakenMover->absolute = stillMover->absolute = absolute;
        auto* s = shaken.addComponent<CameraShake>();
        s->shakeOnce(2, 2, 0.3f, 0.3f);
        // The shakes last 0.6 s and 0.5 s, so both are still running at the 0.3 s check.
        s->shakeOnce(1, 5, 0.1f, 0.4f);
        step(frames(0.3));
        EXPECT_GT(largest(shaken.transform().localPosition() - still.transform().localPosition()), 0.01f);
        // 18 + 24 = 42 frames in total, past the 36 that the longer shake needs.
        step(frames(0.4));
        EXPECT_EQ(s->activeShakeCount(), 0);
        EXPECT_EQ(shaken.transform().localPosition(), still.transform().localPosition());
        EXPECT_EQ(shaken.transform().localRotation(), still.transform().localRotation());
        engine().destroy(shaken);
        engine().destroy(still);
        step();
    }
}

struct FadeCase {
    float fadeIn, fadeOut;
};

class CameraShakeFades : public CameraShakeTest, public ::testing::WithParamInterface<FadeCase> {};

// Compares the reported fade with a straight ramp up and down on every frame, and uses that fade
// to limit both offsets.
TEST_P(CameraShakeFades, StrengthRisesOverFadeInThenFallsOverFadeOut) {
    const float in = GetParam().fadeIn, out = GetParam().fadeOut;
    const float magnitude = 1.5f;
    int id = shake.shakeOnce(magnitude, 3, in, out);  // between frames: runs from the next one
    // Read before any frame has run. Without a fade-in the shake starts at full strength instead
    // of at 0.
    EXPECT_EQ(shake.fadeOf(id), in > 0 ? 0.0f : 1.0f);
    const int total = frames(in + out);
    // Stops one frame short of the end, so that the frame which removes the shake can be checked
    // by itself below.
    for (int f = 1; f < total; ++f) {
        step();
        const float t = static_cast<float>(f) / 60.0f;
        // With fades of 0.25 s and 1 s, frame 15 is the peak at 1 and frame 45 (0.75 s) gives 1 -
        // 0.5 = 0.5. With a fade-in of 0 the first branch is not taken, as t starts at 1/60, so
        // nothing is divided by zero.
        const float expected = t < in ? t / in : 1.0f - (t - in) / out;
        ASSERT_NEAR(shake.fadeOf(id), expected, 1e-3f) << "at " << t << " s";
        // At half strength this is 1.5 * 0.5 * 0.1 = 0.075 plus a rounding margin. The rotation
        // limit is ten times as large.
        const float bound = magnitude * shake.fadeOf(id) * 0.1f + 1e-5f;
        ASSERT_LE(largest(shake.positionOffset()), bound) << "the fade limits the offset at " << t << " s";
        ASSERT_LE(largest(shake.rotationOffset()), bound * 10) << "the fade limits the turn at " << t << " s";
    }
    EXPECT_EQ(shake.activeShakeCount(), 1) << "one frame before the end";
    step();
    EXPECT_EQ(shake.activeShakeCount(), 0);
    // The id of a finished shake can still be asked for and reads as 0.
    EXPECT_EQ(shake.fadeOf(id), 0.0f);
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
}

INSTANTIATE_TEST_SUITE_P(Times, CameraShakeFades,
                         ::testing::Values(FadeCase{0.8f, 0.8f}, FadeCase{0.25f, 1.0f}, FadeCase{0.5f, 0.1f},
                                           FadeCase{0.0f, 0.5f}));

TEST_F(CameraShakeTest, OverlappingShakesAddUp) {
    // Same seed: the n-th shake of each component follows the same noise.
    // a runs shakes X and Y; b runs X alone; c runs Y alone (after a silent
    // first shake, so that Y is its second as well).
    auto make = [&](const char* name) -> CameraShake& {
        auto* s = makeCamera(name).addComponent<CameraShake>();
        // Set before the first shakeOnce, so that all shakes of the three components draw on the
        // same seed.
        s->seed = 7;
        return *s;
    };
    CameraShake &a = make("A"), &b = make("B"), &c = make("C");
    a.shakeOnce(2, 2, 0.8f, 0.8f);
    b.shakeOnce(2, 2, 0.8f, 0.8f);
    c.shakeOnce(0, 2, 0.8f, 0.8f);
    step(frames(0.4));  // the find-the-key case: a second wrong pick 0.4 s later
    a.shakeOnce(1.5f, 4, 0.2f, 0.6f);
    c.shakeOnce(1.5f, 4, 0.2f, 0.6f);
    EXPECT_EQ(a.activeShakeCount(), 2);
    float together = 0;
    // 78 frames outlast both: the first shake has 1.2 s left here and the second takes 0.8 s.
    for (int i = 0; i < frames(1.3); ++i) {
        step();
        Vec3 sum = b.positionOffset() + c.positionOffset();
        Vec3 turn = b.rotationOffset() + c.rotationOffset();
        // Needs a tolerance because a adds its two shakes up internally while the sum here is
        // formed from two separate results, and the rounding may differ.
        ASSERT_NEAR(a.positionOffset().x, sum.x, 1e-5f);
        ASSERT_NEAR(a.positionOffset().y, sum.y, 1e-5f);
        ASSERT_NEAR(a.positionOffset().z, sum.z, 1e-5f);
        ASSERT_NEAR(a.rotationOffset().x, turn.x, 1e-4f);
        ASSERT_NEAR(a.rotationOffset().y, turn.y, 1e-4f);
        ASSERT_NEAR(a.rotationOffset().z, turn.z, 1e-4f);
        // The sums would also match if one of the shakes stood still all the time, so at least one
        // frame must have both moving.
        if (largest(b.positionOffset()) > 0 && largest(c.positionOffset()) > 0) together = 1;
    }
    EXPECT_EQ(together, 1) << "both shakes moved at once";
    EXPECT_EQ(a.activeShakeCount(), 0);
    EXPECT_EQ(a.transform().localPosition(), kRestPosition);
}

struct TimeCase {
    // Becomes part of the test name, so GoogleTest needs it to be unique and made of letters and
    // digits.
    const char* label;
    bool unscaled;
    double timeScale;
    // The shake takes 1 s on its own clock. At time scale 0.5 that is 2 real seconds on scaled
    // time and still 1 on unscaled time.
    double realSecondsToEnd;  // negative: never ends
};

class CameraShakeTime : public CameraShakeTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(CameraShakeTime, RunsOnTheChosenClock) {
    shake.useUnscaledTime = GetParam().unscaled;
    engine().setTimeScale(GetParam().timeScale);
    shake.shakeOnce(2, 2, 0.5f, 0.5f);
    step();
    double end = GetParam().realSecondsToEnd;
    if (end < 0) {
        // Three real seconds, well beyond the shake's length, so a shake running on the wrong
        // clock would have ended.
        step(frames(3));
        EXPECT_EQ(shake.activeShakeCount(), 1);
        EXPECT_EQ(offset(), Vec3{}) << "stopped time holds the shake at its start";
        return;
    }
    // With the step above this makes 59 frames for a 1 s end, one too few to finish. The two after
    // it make 61, which leaves a frame of slack on either side.
    step(frames(end) - 2);
    EXPECT_EQ(shake.activeShakeCount(), 1);
    step(2);
    EXPECT_EQ(shake.activeShakeCount(), 0);
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
}

INSTANTIATE_TEST_SUITE_P(Clocks, CameraShakeTime,
                         ::testing::Values(TimeCase{"unscaledWhileSlowed", true, 0.5, 1.0},
                                           TimeCase{"unscaledWhileStopped", true, 0.0, 1.0},
                                           TimeCase{"scaledWhileSlowed", false, 0.5, 2.0},
                                           TimeCase{"scaledWhileStopped", false, 0.0, -1}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(CameraShakeTest, DisablingOrDestroyingPutsTheObjectAtRest) {
    const Quat rest = camera.transform().localRotation();
    shake.shakeOnce(2, 2, 0.2f, 2.0f);
    // 0.3 s is past the 0.2 s fade-in and early in the 2 s fade-out, so the shake is near full
    // strength when it is cut off.
    step(frames(0.3));
    ASSERT_NE(offset(), Vec3{});
    shake.setEnabled(false);
    // No step in between: disabling has to restore the placement itself, not leave it to the next
    // frame.
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
    EXPECT_EQ(camera.transform().localRotation(), rest);
    EXPECT_EQ(shake.activeShakeCount(), 0);
    shake.setEnabled(true);
    step(3);
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition) << "dropped shakes do not come back";

    shake.shakeOnce(2, 2, 0.2f, 2.0f);
    step(frames(0.3));
    ASSERT_NE(offset(), Vec3{});
    engine().destroy(shake);
    step();
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
    EXPECT_EQ(camera.transform().localRotation(), rest);
    // A further frame shows that nothing puts the offset back once the component is gone.
    step();
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
}

TEST_F(CameraShakeTest, StopAllEndsEveryShakeAtOnce) {
    shake.shakeOnce(2, 2, 0.2f, 2.0f);
    shake.shakeOnce(1, 1, 0.2f, 2.0f);
    step(frames(0.3));
    ASSERT_NE(offset(), Vec3{});
    shake.stopAll();
    // Checked before the next step, so both the list and the transform must be cleared within the
    // call.
    EXPECT_EQ(shake.activeShakeCount(), 0);
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
    step(2);
    EXPECT_EQ(camera.transform().localPosition(), kRestPosition);
}

TEST_F(CameraShakeTest, BadArgumentsAreRefusedWithAnError) {
    // Each row spoils one argument in turn. NAN needs its own row because every ordered comparison
    // with it is false, so a plain "less than 0" test would let it through.
    const float bad[][4] = {{-1, 2, 0.8f, 0.8f}, {2, -2, 0.8f, 0.8f}, {2, 2, -0.1f, 0.8f}, {2, 2, 0.8f, NAN}};
    for (const auto& b : bad) EXPECT_EQ(shake.shakeOnce(b[0], b[1], b[2], b[3]), 0);
    EXPECT_EQ(shake.shakeOnce(2, 2, 0, 0), 0) << "no time, no shake; not an error";
    EXPECT_EQ(shake.activeShakeCount(), 0);
    // Four errors for four bad rows, which also shows that the call with zero fade times logged
    // nothing.
    EXPECT_EQ(log().countContaining("shakeOnce needs magnitude, roughness and fade times of 0 or more"), 4);
    // Ids start at 1, which keeps 0 free to mean refused, and refused calls use none up.
    EXPECT_EQ(shake.shakeOnce(2, 2, 0.8f, 0.8f), 1);
}

TEST(GradientNoise, IsSmoothBoundedAndZeroAtWholeNumbers) {
    float most = 0;
    for (std::uint32_t seed : {0u, 1u, 99u}) {
        float previous = gradientNoise(seed, 0);
        EXPECT_EQ(previous, 0.0f);
        // Covers 0 to 20 in steps of 0.005. A change of at most 0.05 per step allows a slope of up
        // to 10.
        for (int i = 1; i <= 4000; ++i) {
            double x = i * 0.005;
            float v = gradientNoise(seed, x);
            ASSERT_LE(std::abs(v), 1.0f);
            ASSERT_LE(std::abs(v - previous), 0.05f) << "a jump at " << x;
            // Every 200 steps x reaches a whole number. The tolerance is there because i * 0.005
            // may miss it by a rounding error.
            if (i % 200 == 0) {
                ASSERT_NEAR(v, 0.0f, 1e-5f);
            }
            most = std::max(most, std::abs(v));
            previous = v;
        }
    }
    EXPECT_GT(most, 0.3f) << "it does move";
    // Compared halfway between whole numbers, since at a whole number both seeds would give 0.
    EXPECT_NE(gradientNoise(1, 3.5), gradientNoise(2, 3.5));
}

TEST_F(CameraShakeTest, IsAReflectedComponentWithItsSettings) {
    const ComponentType* type = TypeRegistry::instance().component("CameraShake");
    ASSERT_NE(type, nullptr);
    // These are looked up by name as strings, so renaming a field breaks this test at run time and
    // not at compile time.
    for (const char* field : {"positionInfluence", "rotationInfluence", "useUnscaledTime", "seed"}) {
        EXPECT_NE(type->findField(field), nullptr) << field;
    }
    EXPECT_NE(type->findMethod("stopAll"), nullptr);
}

}  // namespace
