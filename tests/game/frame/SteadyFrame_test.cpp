// A steady frame of the game allocates nothing: the gameplay scene with its
// services, a panel with text and buttons on the canvas, a world sprite on a
// looping tween, music playing. Allocations are counted by a replaced
// operator new (tools/alloc_counter).

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/input/input_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timeline/signal_receiver.h"
#include "engine/timeline/timeline_player.h"
#include "engine/tween/tween.h"
#include "game/ui/panels/LoadPanel.h"
#include "tests/game/support/game_test.h"
#include "tests/support/timeline_test_asset.h"
#include "tools/alloc_counter/alloc_counter.h"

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
        const std::uint64_t before = allocations::total();
        step();
        EXPECT_EQ(allocations::total() - before, 0u) << "frame " << frame;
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
        const std::uint64_t before = allocations::total();
        step();
        EXPECT_EQ(allocations::total() - before, 0u) << "frame " << frame;
    }
}

// Moments of play that no game event reports: a clip starting on the
// director (its tracks bound again, a sprite set, a marker's signal heard)
// and an object destroyed. Once each has happened, the next allocate nothing.
TEST_F(SteadyFrameTest, AClipStartingAndAnObjectDestroyedAllocateNothing) {
    withoutLevels();
    Asset<TimelineAsset> walk =
        makeTimelineAsset(engine(), "Timelines/SteadyWalk",
                          R"({"duration": 0.4, "tracks": [{"object": "Mira", "position": [[0, [0, 0]], [0.4, [1, 0]]],
            "sprite": [[0, "Sprites/Characters/mira"], [0.2, "Sprites/Characters/mira_happy"]]}],
            "markers": [[0.1, "step"]]})");
    Asset<TimelineAsset> wave =
        makeTimelineAsset(engine(), "Timelines/SteadyWave",
                          R"({"duration": 0.4, "tracks": [{"object": "Mira", "rotation": [[0, 0], [0.4, 20]]},
            {"object": "Mira/Hat", "scale": [[0, [1, 1]], [0.4, [1.2, 1.2]]]}, {"object": ".", "position": [[0, [0, 1]]]}],
            "markers": [[0.1, "step"], [0.3, "step"]]})");
    ASSERT_TRUE(walk && wave);
    step(2);
    SceneObject& stage = engine().createObject("Stage");
    SceneObject& mira = engine().createObject("Mira", &stage);
    mira.addComponent<SpriteRenderer>()->setSprite(Resources::load<Sprite>("Sprites/Characters/mira"));
    engine().createObject("Hat", &mira);
    int heard = 0;
    stage.addComponent<SignalReceiver>()->add("step", [&heard] { ++heard; });
    auto* director = stage.addComponent<TimelinePlayer>();
    director->reserveFor(walk);
    director->reserveFor(wave);
    std::vector<SceneObject*> gulls;
    for (int i = 0; i < 6; ++i) {
        gulls.push_back(&engine().createObject("Gull"));
        gulls.back()->addComponent<SpriteRenderer>()->setSprite(Resources::load<Sprite>("Sprites/Characters/pip"));
    }
    director->play(walk);
    engine().destroy(*gulls[0]);
    step(30);
    director->play(wave);
    step(30);  // each clip played once, an object gone
    const int heardBefore = heard;

    for (int round = 1; round < 5; ++round) {
        for (int frame = 0; frame < 30; ++frame) {
            const std::uint64_t before = allocations::total();
            if (frame == 0) {
                director->play(round % 2 ? walk : wave);
                engine().destroy(*gulls[static_cast<std::size_t>(round)]);
            }
            step();
            EXPECT_EQ(allocations::total() - before, 0u) << "round " << round << ", frame " << frame;
        }
    }
    EXPECT_EQ(heard - heardBefore, 6);  // the markers did fire: 1 + 2 + 1 + 2
    EXPECT_NE(find("Gull"), nullptr);   // the last one is left
}

}  // namespace
