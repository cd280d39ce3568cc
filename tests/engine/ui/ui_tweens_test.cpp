/*
 * Runs anchored-position tweens on simulated time and checks the path, the untouched axis and the
 * exact end value.
 */
#include <gmock/gmock.h>

#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class UITweenTest : public uitest::UITest {};

TEST_F(UITweenTest, AnchoredXMovesFromWhereItIsAndKeepsY) {
    UIRect& r = UIRect::of(engine().createObject("shine", &canvas->object()));
    r.anchorMin = r.anchorMax = {0, 1};
    r.setAnchoredPosition({-300, -40});
    bool done = false;
    UITween::moveAnchoredX(r, 300, 1).setEase(Ease::Linear).setOnComplete([&] { done = true; });
    // Half of a linear run from -300 to 300 is 0. The tolerance is for time summed up in frames;
    // the end value below is compared exactly.
    advance(0.5);
    EXPECT_NEAR(r.anchoredPosition().x, 0, 1e-2f);
    EXPECT_EQ(r.anchoredPosition().y, -40);
    advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{300, -40}));
    // Relative to its top-left anchor on the screen.
    EXPECT_EQ(r.transform().position().xy(), (Vec2{300, 1920 - 40}));
}

TEST_F(UITweenTest, AnchoredPositionTweenEndsExactly) {
    UIRect& r = UIRect::of(engine().createObject("panel", &canvas->object()));
    UITween::moveAnchored(r, {10, 20}, 0.2f);
    // Runs past the 0.2 s duration, so an overshoot would show.
    advance(0.25);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{10, 20}));
}

}  // namespace
