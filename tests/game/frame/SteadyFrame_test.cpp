// A steady frame of the game allocates nothing: the gameplay scene with its
// services, a panel with text and buttons on the canvas, a world sprite on a
// looping tween, music playing. Allocations are counted by a replaced
// operator new (bench/support/alloc_counter.cpp).

#include <gtest/gtest.h>

#include "bench/support/alloc_counter.h"
#include "engine/core/resources.h"
#include "engine/input/input_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "tests/game/support/game_test.h"
#include "ui/panels/LoadPanel.h"

using namespace engine;

namespace {

class SteadyFrameTest : public testsupport::GamePlayTest {};

TEST_F(SteadyFrameTest, AFrameInWhichNothingNewHappensAllocatesNothing) {
    withoutLevels();
    step(2);
    ASSERT_NE(LoadPanel::Instance(), nullptr);
    LoadPanel::Instance()->LoadPanelByName("LevelCompletePanel", LoadPanel::panelParentType::top);
    SceneObject& boat = engine().createObject("Boat");
    boat.addComponent<SpriteRenderer>()->setSprite(Resources::load<Sprite>("Sprites/Characters/pip"));
    Tween::moveLocalX(boat, 2, 1.5f).setLoops(0, LoopType::PingPong);
    step(60);  // entrance animations over, everything drawn once
    ASSERT_NE(find("LevelCompletePanel"), nullptr);

    for (int frame = 0; frame < 30; ++frame) {
        const std::uint64_t before = benchsupport::allocationCount();
        step();
        EXPECT_EQ(benchsupport::allocationCount() - before, 0u) << "frame " << frame;
    }
}

// A finger held and moved over the scene (the figure-of-eight game, a camera
// drag) reaches the input system, the UI dispatcher, the gesture detector and
// the physics pointer events every frame: none of them allocates once the
// drag is under way.
TEST_F(SteadyFrameTest, AFrameOfAFingerDraggingAllocatesNothing) {
    withoutLevels();
    step(60);
    InputSimulator& sim = engine().system<InputSystem>().simulator();
    sim.drag({100, 600}, {500, 1400}, 60);
    step(10);  // the press and the first moves
    for (int frame = 0; frame < 30; ++frame) {
        const std::uint64_t before = benchsupport::allocationCount();
        step();
        EXPECT_EQ(benchsupport::allocationCount() - before, 0u) << "frame " << frame;
    }
}

}  // namespace
