// The key game on its real template: wrong keys then the right one, picked
// with taps on the keys among the scene's objects.

#include <gmock/gmock.h>

#include "engine/fx/camera_shake.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "game/input/OnMouseDownDetector.h"
#include "game/minigames/FindKeyMiniGame.h"
#include "game/shared/ReadingComfort.h"
#include "tests/game/minigames/support/minigame_test.h"

using namespace engine;
using testing::ElementsAre;
using Type = EnumClass::MiniGametype;

namespace {

// Which key is correct is read from the running game, so the tests hold whichever key the template
// names.
class FindKeyTest : public testsupport::MiniGameTest {
  protected:
    FindKeyMiniGame& keys() { return *game->getComponent<FindKeyMiniGame>(); }
    CameraShake& shake() { return *Camera::main()->getComponent<CameraShake>(); }
    bool warningShown() { return part("UI/RedCorners").activeSelf(); }
    // Taps the body of a key, below the hook it hangs from.
    void pick(const std::string& key, SimPointer pointer = SimPointer::finger()) {
        SceneObject& k = part("Keys/" + key);
        // 2 units below the hook, 100 screen pixels a unit.
        input().tap(onScreen(k) - Vec2{0, 200}, pointer);
        play();
    }
    // Gives the n-th wrong key in list order. With the right key at index 1, wrongKey(1) is the
    // key at index 2: index 0 counts as the first wrong key and index 1 is skipped without being
    // counted. An n past the last wrong key gives an empty name.
    std::string wrongKey(int n) {
        int seen = 0;
        for (const auto& k : keys().keys)
            if (&k->object() != keys().correctKey.get() && seen++ == n) return k->object().name();
        return {};
    }
    std::string rightKey() { return keys().correctKey->name(); }
};

// Keeps one game running through three wrong picks, the win and the taps after it, because
// overlapping feedback and ignored taps depend on what came before.
TEST_F(FindKeyTest, WrongKeysShakeWarnAndFlashTheCornersAndTheRightKeyWinsOnce) {
    start(Type::FindKey_MINIGAME, "Choose the correct key.");
    EXPECT_EQ(part("UI/Instruction/Message").getComponent<TextMeshLabel>()->text(), "Choose the correct key.");
    ASSERT_EQ(keys().keys.size(), 4u);
    for (const auto& k : keys().keys) EXPECT_TRUE(k->startDetection);
    EXPECT_FALSE(warningShown());

    // The same wrong key twice, 0.4 s apart: full feedback both times.
    forgetSoFar();
    pick(wrongKey(0));
    double first = now();
    EXPECT_EQ(log().count("wrong key found"), 1);
    EXPECT_THAT(soundsSince(), ElementsAre("SFX_wrongAnswer one-shot volume=1.00"));
    EXPECT_THAT(hapticsSince(), ElementsAre(HapticKind::Warning));
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(shake().activeShakeCount(), 1);
    // Leaves out two frames for the tap that follows, so that the second pick lands about 0.4 s
    // after the first.
    advance(0.4 - 2.0 / 60);
    pick(wrongKey(0));
    EXPECT_EQ(log().count("wrong key found"), 2);
    EXPECT_EQ(soundsSince().size(), 2u);
    EXPECT_EQ(shake().activeShakeCount(), 2) << "the shakes overlap";

    // The overlay goes 1.0 s after the first pick, 0.6 s after the second.
    while (now() < first + 1.0 - 1.0 / 120) {
        // The loop ends half a frame before the full second, so rounding in the clock cannot add a
        // pass in which the overlay is already gone.
        EXPECT_TRUE(warningShown()) << now() - first;
        step();
    }
    EXPECT_FALSE(warningShown());
    // Forty frames reach about 1.67 s after the first pick, beyond one second after the second
    // pick too, so a late timer from that pick would have acted by now.
    step(40);
    EXPECT_FALSE(warningShown());

    pick(wrongKey(1));
    EXPECT_EQ(log().count("wrong key found"), 3);
    EXPECT_EQ(wins, 0);

    // Drops the wrong-answer sounds, so the last check can show that the taps after the win made
    // no sound.
    forgetSoFar();
    pick(rightKey());
    EXPECT_EQ(log().count("Correct key found"), 1);
    EXPECT_EQ(wins, 1);
    // Until the game is gone, keys answer nothing.
    pick(rightKey());
    // The counts below stay at one right and three wrong picks, so the game must stop listening at
    // the win and not when it is removed half a second later.
    pick(wrongKey(2));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(log().count("Correct key found"), 1);
    EXPECT_EQ(log().count("wrong key found"), 3);
    advance(0.5);
    EXPECT_FALSE(gameAlive());
    EXPECT_THAT(soundsSince(), ElementsAre("SFX_TaskComplete one-shot volume=1.00"));
}

// Reduced motion takes away the shake but keeps the other three signals, so a wrong pick is still
// noticed. The preference is set before the game starts.
TEST_F(FindKeyTest, WithReducedMotionAWrongKeyWarnsWithTheCornersTheSoundAndTheHapticButNoShake) {
    Prefs::setInt(ReadingComfort::reducedMotionKey, 1);
    start(Type::FindKey_MINIGAME);
    forgetSoFar();
    pick(wrongKey(0));
    EXPECT_TRUE(warningShown());
    EXPECT_THAT(soundsSince(), ElementsAre("SFX_wrongAnswer one-shot volume=1.00"));
    EXPECT_THAT(hapticsSince(), ElementsAre(HapticKind::Warning));
    EXPECT_EQ(shake().activeShakeCount(), 0);
    // Half a second gives a shake time to move the camera; the position check would catch movement
    // that the shake count misses.
    step(30);
    EXPECT_EQ(Camera::main()->transform().position(), (Vec3{0, 0, -10}));
    pick(rightKey());
    EXPECT_EQ(wins, 1);
}

class FindKeyPointerTest : public FindKeyTest, public testing::WithParamInterface<SimPointer> {};

// Wins with the first tap, so no earlier wrong pick can hide a warning or shake that the right key
// itself might cause.
TEST_P(FindKeyPointerTest, TheRightKeyPickedFirstWinsAtOnceWithoutShakeOrWarning) {
    start(Type::FindKey_MINIGAME);
    pick(rightKey(), GetParam());
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(warningShown());
    EXPECT_EQ(shake().activeShakeCount(), 0);
    EXPECT_EQ(log().count("wrong key found"), 0);
}

INSTANTIATE_TEST_SUITE_P(FingerAndMouse, FindKeyPointerTest, testing::Values(SimPointer::finger(), SimPointer::mouse()),
                         [](const auto& p) { return p.param.touch ? "Finger" : "Mouse"; });

}  // namespace
