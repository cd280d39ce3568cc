// The tracing game on its real template: only the time the finger moves
// counts; the report after the fill is full wins, once.

#include <gmock/gmock.h>

#include <cmath>

#include "game/minigames/InfinityMinigame.h"
#include "tests/game/minigames/support/minigame_test.h"

using namespace engine;
using Type = EnumClass::MiniGametype;

namespace {

class InfinityTest : public testsupport::MiniGameTest {
  protected:
    InfinityMinigame& trace() { return *game->getComponent<InfinityMinigame>(); }
    bool guideShown() { return trace().infinityUI->activeInHierarchy(); }
    float fill() { return trace().fillImage->fillAmount(); }
    // Presses the middle of the paper.
    void pressPaper() {
        centre_ = uiCenter(part("Paper"));
        input().press(centre_);
        step();
        angle_ = 0;
    }
    // One frame of the finger moving along a circle on the paper.
    void moveOnce() {
        angle_ += 0.12f;
        input().move({centre_.x + 200 * std::cos(angle_) - 200, centre_.y + 200 * std::sin(angle_)});
        step();
    }
    Vec2 centre_;
    float angle_ = 0;
};

TEST_F(InfinityTest, MovingTheFingerFillsTheImageAndTheReportAfterItIsFullWins) {
    start(Type::MiniGame_Infinity, "Paint the pattern");
    EXPECT_EQ(part("Instruction/Message").getComponent<TextMeshLabel>()->text(), "Paint the pattern");
    EXPECT_TRUE(guideShown());
    EXPECT_EQ(fill(), 0);
    float speed = trace().fillSpeed;
    ASSERT_GT(speed, 0);

    pressPaper();
    EXPECT_FALSE(guideShown());
    step(30);  // held still: no drag, no progress
    EXPECT_EQ(fill(), 0);

    int reports = 0;
    while (fill() < 1 && reports < 2000) {
        moveOnce();
        ++reports;
    }
    // A report adds one frame's time at fillSpeed.
    EXPECT_NEAR(reports, std::ceil(60 / speed), 1);
    EXPECT_EQ(wins, 0);

    // Lifted the frame it became full: full, not yet won.
    input().release();
    step();
    EXPECT_TRUE(guideShown());
    step(20);
    EXPECT_EQ(wins, 0);

    pressPaper();
    for (int i = 0; i < 3 && wins == 0; ++i) moveOnce();  // the first steps begin the drag
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(guideShown());
    EXPECT_FALSE(trace().isDrag);

    // After the win nothing answers the finger.
    for (int i = 0; i < 10; ++i) moveOnce();
    input().release();
    step();
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(guideShown());
    advance(0.5);
    EXPECT_FALSE(gameAlive());
}

}  // namespace
