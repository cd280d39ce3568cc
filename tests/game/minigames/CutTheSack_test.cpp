// The cutting game on its real template: the scissors dragged over each line
// in turn; each cut plays its clip, then the sound and a MediumImpact, and the
// last one wins.

#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/timeline/timeline_player.h"
#include "game/minigames/CutTheSack.h"
#include "game/minigames/CutTheSackAnimation.h"
#include "game/minigames/OnTriggerInvoke.h"
#include "tests/game/minigames/support/minigame_test.h"

using namespace engine;
using testing::ElementsAre;
using Type = EnumClass::MiniGametype;

namespace {

// The helpers look parts up in the running template, so a test calls start before it uses them.
class CutTheSackTest : public testsupport::MiniGameTest {
  protected:
    CutTheSack& cut() { return *game->getComponent<CutTheSack>(); }
    SceneObject& scissors() { return part("Scissors"); }
    SceneObject& zone(const std::string& line) { return part("Zones/Zone_" + line); }
    // Drags the scissors from where they rest onto the middle of a line, and lets go.
    void dragScissorsOnto(const std::string& line) {
        // The drag is spread over 20 moves, so the scissors pass through points between rest and
        // line instead of jumping onto it.
        input().drag(onScreen(scissors()), onScreen(zone(line)), 20);
        play();
    }
    // The clip of a cut and the 0.2 s after it.
    static constexpr double kCut = 1.5 + 0.2;
};

// Walks through all four lines in one game, because the counter, the wins and the return of the
// scissors depend on the cuts made before.
TEST_F(CutTheSackTest, EachLineDraggedOverIsCutOnceAndTheLastCutWins) {
    start(Type::CutTheSack_minigame, "Cut on dotted lines");
    EXPECT_EQ(part("UI/Instruction/Message").getComponent<TextMeshLabel>()->text(), "Cut on dotted lines");
    EXPECT_EQ(scissors().tag(), "scissor");
    EXPECT_TRUE(scissors().activeSelf());
    EXPECT_FALSE(part("CuttingScissors").activeSelf());
    ASSERT_EQ(cut().onTrigger.size(), 4u);
    // Taken before the first drag, so a drift that added up over the four cuts would show as well.
    Vec3 rest = scissors().transform().position();

    int line = 0;
    for (const char* name : {"buttom", "left", "right", "coller"}) {
        ++line;
        // Clears the recorded sounds and haptics, so the lists below hold this cut's feedback
        // alone.
        forgetSoFar();
        dragScissorsOnto(name);
        EXPECT_FALSE(zone(name).activeSelf()) << name;
        EXPECT_FALSE(scissors().activeSelf()) << "hidden while " << name << " is cut";
        EXPECT_TRUE(part("CuttingScissors").activeSelf());
        EXPECT_EQ(scissors().transform().position(), rest) << "back where the drag began";
        advance(kCut);
        EXPECT_EQ(cut().counter, line);
        // The last cut's sound comes with the handler's celebration.
        std::vector<std::string> expectedSounds(line < 4 ? 1 : 2, "SFX_TaskComplete one-shot volume=1.00");
        // The order matters: LightImpact comes before the MediumImpact of the finished cut, and
        // the fourth cut ends with the handler's Success.
        std::vector<HapticKind> expectedHaptics{HapticKind::LightImpact, HapticKind::MediumImpact};
        if (line == 4) expectedHaptics.push_back(HapticKind::Success);
        EXPECT_EQ(soundsSince(), expectedSounds) << name;
        EXPECT_EQ(hapticsSince(), expectedHaptics) << name;
        EXPECT_TRUE(part("Seams/Seam_" + std::string(name)).activeSelf());
        EXPECT_EQ(wins, line == 4 ? 1 : 0) << name;
        EXPECT_EQ(scissors().activeSelf(), line < 4) << name;
    }
    EXPECT_EQ(log().count("Level Complete"), 1);
    // A won game stays for half a second before it is removed; the removal must not report a
    // second win.
    advance(0.5);
    EXPECT_FALSE(gameAlive());
    EXPECT_EQ(wins, 1);
}

class CutTheSackPointerTest : public CutTheSackTest, public testing::WithParamInterface<SimPointer> {};

// Moves the pointer by hand instead of with dragScissorsOnto, because the wait has to be measured
// from the very frame in which the line was reached.
TEST_P(CutTheSackPointerTest, TheNextCutCanBeginTheClipsLengthAndAFifthOfASecondAfterTheLineWasReached) {
    start(Type::CutTheSack_minigame);
    Vec2 from = onScreen(scissors()), to = onScreen(zone("buttom"));
    input().press(from, GetParam());
    step();
    // Stops at the first frame that hides the scissors, which may come before the 20th move, since
    // the zone is entered at its edge and not at its middle.
    for (int i = 1; i <= 20 && scissors().activeSelf(); ++i) {
        input().move(from + (to - from) * (static_cast<float>(i) / 20), GetParam());
        step();
    }
    // Tells a line that was reached from a loop that merely ran out of moves; without it the time
    // below would mean nothing.
    ASSERT_FALSE(scissors().activeSelf());
    double reached = now();
    input().release(GetParam());
    // Checks up to two frames short of 1.7 s, about 1.667 s. The four frames after the loop lead
    // to about 1.733 s, so the scissors have to return between those two times, with room for
    // frame rounding.
    while (now() < reached + kCut - 2.0 / 60) {
        EXPECT_FALSE(scissors().activeSelf()) << "at " << now() - reached;
        step();
    }
    advance(4.0 / 60);
    EXPECT_TRUE(scissors().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FingerAndMouse, CutTheSackPointerTest,
                         testing::Values(SimPointer::finger(), SimPointer::mouse()),
                         [](const auto& p) { return p.param.touch ? "Finger" : "Mouse"; });

// Covers two ways a cut could be counted wrongly: another collider touching a line, and the
// scissors passing a line that is already cut.
TEST_F(CutTheSackTest, OnlyTheScissorsCutAndAFiredLineNeverFiresAgain) {
    start(Type::CutTheSack_minigame);
    // A stray object with a collider passing over a line.
    SceneObject& stray = engine().createObject("Stray");
    stray.addComponent<BoxCollider>()->size = {2, 2, 1};
    stray.transform().setPosition(zone("left").transform().position());
    // Gives the physics a few frames to notice the overlap; checking at once would pass even if
    // the stray object could cut.
    step(3);
    EXPECT_TRUE(zone("left").activeSelf());
    EXPECT_FALSE(part("CuttingScissors").activeSelf());
    engine().destroy(stray);

    dragScissorsOnto("buttom");
    advance(kCut);
    EXPECT_EQ(cut().counter, 1);
    // Over the cut line again.
    input().drag(onScreen(scissors()), onScreen(part("Seams/Seam_buttom")) + Vec2{150, 0}, 20);
    play();
    // Waits as long as a real cut takes, so a wrongly started one would have reached the counter
    // by now.
    advance(kCut);
    EXPECT_EQ(cut().counter, 1);
    EXPECT_TRUE(scissors().activeSelf());
    EXPECT_EQ(wins, 0);
}

// The animator alone: which clip a line plays.
class CutTheSackAnimationTest : public testsupport::GameTest {
  protected:
    // Builds the animator without a template. The scissors start hidden so that a test can see the
    // animation show them, and the finish callback just counts.
    CutTheSackAnimationTest() {
        SceneObject& o = engine().createObject("Sack");
        anim = o.addComponent<CutTheSackAnimation>();
        anim->director = o.addComponent<TimelinePlayer>();
        anim->scissorObj = &engine().createObject("Scissors", &o);
        anim->scissorObj->setActive(false);
        anim->onPlayCompleteAction = [this] { ++finished; };
    }
    Asset<TimelineAsset> clip(const std::string& name, double seconds) {
        // A duration is all the timeline needs here, since the tests look at which clip plays and
        // when it ends.
        engine().resources().addFile("Timelines/Test/" + name + ".json",
                                     "{\"duration\": " + std::to_string(seconds) + "}");
        return engine().resources().load<TimelineAsset>("Timelines/Test/" + name);
    }
    CutTheSackAnimation* anim = nullptr;
    int finished = 0;
};

// Two entries share the left type, and an entry for another type stands before them. Taking the
// first entry regardless of type, or the last match, would give a different path. The 0.5 s clip
// plus 0.2 s gives 0.7 s: nothing is reported one frame earlier, and one report has come a frame
// later.
TEST_F(CutTheSackAnimationTest, ALinePlaysItsFirstClipAndReportsAFifthOfASecondAfterItsEnd) {
    using CutType = CutTheSackAnimation::CutType;
    anim->details = {{CutType::right, {}, 0, clip("right", 1)},
                     {CutType::left, {}, 0, clip("first", 0.5)},
                     {CutType::left, {}, 0, clip("second", 2)}};
    anim->type = CutType::left;
    anim->StartCutAnimation();
    EXPECT_TRUE(anim->scissorObj->activeSelf());
    EXPECT_EQ(anim->director->playableAsset.path(), "Timelines/Test/first");
    advance(0.7 - 1.0 / 60);
    EXPECT_EQ(finished, 0);
    step(2);
    EXPECT_EQ(finished, 1);
}

// The details list is left empty, so no entry can match. The outcome is a log line and no finish
// callback, which means a caller waiting for that callback would wait for good.
TEST_F(CutTheSackAnimationTest, ALineWithoutAClipIsReportedAndNeverFinishes) {
    anim->StartAnimation(CutTheSackAnimation::CutType::coller);
    advance(3);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(log().countContaining("no clip for the cut line 'coller'"), 1);
}

}  // namespace
