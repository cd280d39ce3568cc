// The timing game on its real template: taps that miss show the zones in
// turn with the wrong-answer feedback; a tap in the green wins, once.

#include <gmock/gmock.h>

#include <cmath>

#include "engine/content/resources.h"
#include "game/minigames/MiniGameHitTheGreeZone.h"
#include "game/minigames/MoveTheArrowPointer.h"
#include "tests/game/minigames/support/minigame_test.h"

using namespace engine;
using testing::ElementsAre;
using Type = EnumClass::MiniGametype;

namespace {

class HitTheGreenTest : public testsupport::MiniGameTest {
  protected:
    MiniGameHitTheGreeZone& hit() { return *game->getComponent<MiniGameHitTheGreeZone>(); }
    // The zones shown now, by index.
    std::vector<int> shownZones() {
        std::vector<int> shown;
        for (std::size_t i = 0; i < hit().correctData.size(); ++i)
            if (hit().correctData[i].greenImage->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Degrees from upright, either side.
    float needleReading() {
        float z = part("Card/SwingMeter/Needle").transform().eulerAngles().z;
        return z > 180 ? 360 - z : z;
    }
    // Waits for the swinging needle to be that far from upright, or that near, and taps.
    void tapWhenNeedle(bool far, float degrees) {
        for (int i = 0; i < 600; ++i) {
            if (far ? needleReading() > degrees : needleReading() < degrees) break;
            step();
        }
        tapAt(uiCenter(part("TouchArea")));
    }
};

TEST_F(HitTheGreenTest, MissesShowTheZonesInTurnAndAHitInTheGreenWinsOnce) {
    start(Type::MiniGame_hitTheGreen, "Catch the loaf!");
    ASSERT_TRUE(hit().isRotate);
    ASSERT_EQ(hit().correctData.size(), 3u);
    EXPECT_EQ(part("Instruction/Message").getComponent<TextMeshLabel>()->text(), "Catch the loaf!");
    EXPECT_TRUE(part("Card/SwingMeter").activeSelf());
    EXPECT_FALSE(part("Card/SlideMeter").activeSelf());

    // In the first half second taps are not seen and no zone shows.
    float before = needleReading();
    tapAt(uiCenter(part("TouchArea")));
    EXPECT_TRUE(shownZones().empty());
    EXPECT_TRUE(sounds().empty());
    step(3);
    EXPECT_NE(needleReading(), before);
    advance(0.45);
    EXPECT_THAT(shownZones(), ElementsAre(0));

    for (int expected : {1, 2, 0}) {
        forgetSoFar();
        tapWhenNeedle(true, 30);  // far outside every zone
        EXPECT_THAT(soundsSince(), ElementsAre("SFX_wrongAnswer one-shot volume=1.00"));
        EXPECT_THAT(hapticsSince(), ElementsAre(HapticKind::Warning));
        EXPECT_THAT(shownZones(), ElementsAre(expected));
        float stopped = needleReading();
        step(5);
        EXPECT_NE(needleReading(), stopped) << "the needle moves on after a miss";
    }
    EXPECT_EQ(wins, 0);

    forgetSoFar();
    tapWhenNeedle(false, 3);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(log().count("Nicely Done"), 1);
    float stopped = needleReading();
    EXPECT_LE(stopped, hit().correctData[0].range);

    // Taps until the game is gone change nothing.
    tapAt(uiCenter(part("TouchArea")));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(needleReading(), stopped);
    advance(0.5);
    EXPECT_FALSE(gameAlive());
    EXPECT_THAT(soundsSince(), ElementsAre("SFX_TaskComplete one-shot volume=1.00"));
    EXPECT_THAT(hapticsSince(), ElementsAre(HapticKind::Success));
}

// The same template with the sliding pointer chosen.
class SlidingPointerTest : public HitTheGreenTest, public testing::WithParamInterface<std::pair<float, bool>> {
  protected:
    SlidingPointerTest() {
        auto text = engine().resources().readFile("Prefabs/MiniGames/MiniGame_hitTheGreen.json");
        std::string t = *text;
        t.replace(t.find("\"isRotate\": true"), 16, "\"isRotate\": false");
        engine().resources().addFile("Prefabs/MiniGames/MiniGame_hitTheGreen.json", t);
    }
};

TEST_P(SlidingPointerTest, AReadingUpToTheZonesRangeHits) {
    start(Type::MiniGame_hitTheGreen);
    ASSERT_FALSE(hit().isRotate);
    EXPECT_TRUE(part("Card/SlideMeter").activeSelf());
    EXPECT_FALSE(part("Card/SwingMeter").activeSelf());
    advance(0.6);
    // The player's tap lands as the arrow stands here.
    float range = hit().correctData[0].range;
    input().press(uiCenter(part("TouchArea")));
    step();
    SceneObject& arrow = *hit().move_slider->niddle;
    Vec3 p = arrow.transform().localPosition();
    arrow.transform().setLocalPosition({GetParam().first * range, p.y, p.z});
    input().release();
    step();
    EXPECT_EQ(wins, GetParam().second ? 1 : 0);
    EXPECT_THAT(shownZones(), ElementsAre(GetParam().second ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Readings, SlidingPointerTest,
                         testing::Values(std::pair{-1.0f, true}, std::pair{1.0f, true}, std::pair{1.01f, false}));

}  // namespace
