/*
 * Steps a simulated engine one frame at a time and checks what a TimelinePlayer has done to its
 * time, its state and the objects it animates. Most tests build a clip from JSON, play it, step a
 * number of frames, then compare values or the fired list, whose entries name the frame in which a
 * marker reached the receiver. Marker times mostly fall between two frames, so rounding cannot
 * move them to a neighbouring one. Play called between frames gives time 1/60 in the next step,
 * while play called inside a frame gives time 0 in that frame. Small components call the player
 * from an update or a routine, where the order of phases within a frame matters.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/routine.h"
#include "engine/timeline/timeline_player.h"
#include "engine/timeline/timeline_system.h"
#include "tests/engine/timeline/timeline_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using timelinetest::Picture;
using timelinetest::Tint;

namespace {

// The time one step adds at time scale 1, so after n steps from a play between frames the time is
// n * kFrame.
constexpr double kFrame = 1.0 / 60.0;

class PlayerTest : public timelinetest::TimelineTest {};

TEST_F(PlayerTest, TransformTracksMoveTheirObjectsFrameByFrame) {
    SceneObject& mira = child("Mira");
    mira.transform().setLocalPosition({0, 0, 5});
    player->play(timeline(R"({"tracks": [{"object": "Mira",
        "position": [[0, [0, 0]], [1, [6, 3]]],
        "rotation": [[0, 0], [1, 90]],
        "scale":    [[0, 1], [1, 2]]}]})"));
    // Thirty steps make 0.5 s, halfway between the keys at 0 and 1, so each track should show the
    // midpoint of its two values.
    step(30);
    EXPECT_NEAR(time(), 0.5, 1e-9);
    Vec3 p = mira.transform().localPosition();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 1.5, 1e-4);
    EXPECT_EQ(p.z, 5) << "[x, y] keys leave z alone";
    EXPECT_NEAR(mira.transform().localEulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(mira.transform().localScale().x, 1.5, 1e-4);
    EXPECT_NEAR(mira.transform().localScale().z, 1.5, 1e-4);
    // 70 frames are about 1.17 s, past the last key at 1 s. The end values must be exact here, not
    // merely near.
    step(40);
    EXPECT_EQ(mira.transform().localPosition(), (Vec3{6, 3, 5}));
}

// Names in a path are joined by slashes and start below the player's object, while "." is that
// object itself. A track with a single key gives a constant value.
TEST_F(PlayerTest, PathsReachGrandchildrenAndThePlayersOwnObject) {
    SceneObject& door = child("Door", &child("Stage"));
    player->play(timeline(R"({"duration": 1, "tracks": [
        {"object": "Stage/Door", "rotation": [[0, [0, 30, 0]]]},
        {"object": ".", "position": [[0, [1, 2, 3]]]}]})"));
    step();
    EXPECT_NEAR(door.transform().localEulerAngles().y, 30, 1e-3);
    EXPECT_EQ(level.transform().localPosition(), (Vec3{1, 2, 3}));
}

// Calls play() from its first update, as a level script does.
class Director : public Component {
  public:
    TimelinePlayer* player = nullptr;
    Asset<TimelineAsset> clip;
    bool played = false;
    void update() override {
        // Without this guard every update would call play() again and put the time back to 0.
        if (played) return;
        played = true;
        player->play(clip);
    }
};

// The play comes from inside the frame, so that frame shows time 0 and fires the marker at 0. Only
// the following step moves the time on to 1/60.
TEST_F(PlayerTest, PlayShowsTimeZeroInTheFrameItIsCalledFrom) {
    SceneObject& mira = child("Mira");
    listen({"zero"});
    auto* d = level.addComponent<Director>();
    d->player = player;
    d->clip = timeline(R"({"tracks": [{"object": "Mira", "position": [[0, [7, 0]], [1, [8, 0]]]}],
                           "markers": [[0, "zero"]]})");
    step();  // start, then the update that plays
    EXPECT_EQ(time(), 0);
    EXPECT_EQ(mira.transform().localPosition().x, 7);
    EXPECT_THAT(fired, ElementsAre("zero@1"));
    step();
    EXPECT_NEAR(time(), kFrame, 1e-12);
}

// Plays a clip and waits its duration, as the level runner does.
class Runner : public Component {
  public:
    TimelinePlayer* player = nullptr;
    Asset<TimelineAsset> clip;
    std::uint64_t doneFrame = 0;
    double timeWhenDone = -1;
    void start() override { startRoutine(run()); }
    Routine run() {
        player->play(clip);
        // The wait starts in frame 1, at 1/60 s. Adding 0.255 s gives about 0.2717 s, which is
        // 16.3 frames, so the routine resumes in frame 17.
        co_await wait::seconds(clip->duration());
        doneFrame = engine().time().frameCount;
        timeWhenDone = player->time();
    }
};

// The clip is at 0 in frame 1 and at 15/60 = 0.25 s in frame 16, just short of its end. Frame 17
// would bring it to 0.267 s, so it ends there, in the same frame as the wait.
TEST_F(PlayerTest, AClipEndsInTheFrameInWhichARoutineWaitingItsDurationResumes) {
    listen({"end"});
    auto* r = level.addComponent<Runner>();
    r->player = player;
    r->clip = timeline(R"({"duration": 0.255, "markers": [[0.255, "end"]]})");
    step(20);
    EXPECT_EQ(r->doneFrame, 17u);
    // Routines run before timelines: the routine sees the frame before the end...
    EXPECT_NEAR(r->timeWhenDone, 15 * kFrame, 1e-9);
    // ...and the end is reached, with its marker, later in that frame.
    EXPECT_THAT(fired, ElementsAre("end@17"));
}

TEST_F(PlayerTest, ActivationTrackSwitchesItsObjectAtTheIntervals) {
    SceneObject& lamp = child("Lamp");
    player->play(timeline(R"({"tracks": [{"object": "Lamp", "active": [[0.21, 0.41]]}], "duration": 1})"));
    std::vector<std::string> seen;
    for (int f = 1; f <= 26; ++f) {
        step();
        // These frames lie on either side of each switch: 0.21 s is 12.6 frames, so the lamp comes
        // on in frame 13, and 0.41 s is 24.6 frames, so it goes off in frame 25.
        if (f == 1 || f == 12 || f == 13 || f == 24 || f == 25)
            seen.push_back(std::to_string(f) + (lamp.activeSelf() ? ":on" : ":off"));
    }
    EXPECT_THAT(seen, ElementsAre("1:off", "12:off", "13:on", "24:on", "25:off"));
}

class Plain : public Component {};

TEST_F(PlayerTest, ColourAndAlphaTracksDriveTheFirstComponentWithAColour) {
    SceneObject& sky = child("Sky");
    // A component without a colour comes first, so the search has to pass over it to find the
    // Tint.
    sky.addComponent<Plain>();
    auto* skyTint = sky.addComponent<Tint>();
    auto* glow = child("Glow").addComponent<Tint>();
    glow->value = {0.2f, 0.4f, 0.6f, 1};
    player->play(timeline(R"({"tracks": [
        {"object": "Sky", "color": [[0, "#000000"], [1, [1, 1, 1, 0.5]]]},
        {"object": "Glow", "alpha": [[0, 1], [1, 0]]}]})"));
    step(30);
    EXPECT_NEAR(skyTint->value.r, 0.5f, 1e-4);
    // A hex colour without an alpha counts as opaque, so alpha runs from 1 to 0.5 and is 0.75
    // halfway.
    EXPECT_NEAR(skyTint->value.a, 0.75f, 1e-4);
    EXPECT_NEAR(glow->value.a, 0.5f, 1e-4);
    EXPECT_EQ(glow->value.withAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1})) << "alpha leaves the colour alone";
}

TEST_F(PlayerTest, SpriteTrackSwapsOnlyWhenTheSpriteChanges) {
    timelinetest::addSprites(engine(), {"a", "b", "c"});
    auto* picture = child("Mira").addComponent<Picture>();
    player->play(timeline(R"({"tracks": [{"object": "Mira", "sprite": [
        {"cycle": ["Sprites/a", "Sprites/b"], "from": 0, "to": 0.42, "every": 0.105}, [0.42, "Sprites/c"]]}]})"));
    std::vector<std::string> changes;
    for (int f = 1; f <= 30; ++f) {
        // Picture counts every setSprite call, even one with the same sprite, so a needless write
        // would show up as an extra entry in the list.
        int before = picture->sets;
        step();
        if (picture->sets != before) changes.push_back(std::to_string(f) + ":" + picture->shown.path());
    }
    // The cycle changes every 0.105 s, or 6.3 frames, hence frames 7, 13 and 19. The key at 0.42 s
    // is 25.2 frames in, so it takes over in frame 26.
    EXPECT_THAT(changes, ElementsAre("1:Sprites/a", "7:Sprites/b", "13:Sprites/a", "19:Sprites/b", "26:Sprites/c"));
}

TEST_F(PlayerTest, MissingObjectsWarnOnceAndTheOtherTracksStillPlay) {
    SceneObject& mira = child("Mira");
    auto clip = timeline(R"({"duration": 1, "tracks": [
        {"object": "Ghost", "position": [[0, [1, 1]]]},
        {"object": "Mira/Hat", "scale": [[0, 2]]},
        {"object": "Mira", "color": [[0, "#ff0000"]], "position": [[0, [4, 0]]]}]})");
    player->play(clip);
    step(5);
    // Stopping and playing the same asset again must not repeat the warnings, so the count below
    // stays at one for each of the three unresolved tracks.
    player->stop();
    player->play();
    step(5);
    auto warnings = log().texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u) << testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], HasSubstr("/tracks/0/position: there is no object 'Ghost' below Level"));
    EXPECT_THAT(warnings[1], HasSubstr("/tracks/1/scale: there is no object 'Mira/Hat'"));
    EXPECT_THAT(warnings[2], HasSubstr("/tracks/2/color: Mira (SceneObject) has no component with a colour"));
    EXPECT_EQ(mira.transform().localPosition().x, 4);
    // A new assignment looks again.
    player->setAsset({});
    // The empty asset in between makes this an assignment anew, so the three lookups fail again.
    // No step follows, so the warnings must be out by the time play() returns.
    player->play(clip);
    EXPECT_EQ(log().texts(LogLevel::Warning).size(), 6u);
}

TEST_F(PlayerTest, PlayWithoutAnAssetWarnsAndStaysStopped) {
    player->play();
    step();
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_EQ(log().countContaining("has no timeline to play"), 1);
}

// Pauses the player from its update once the time has come near a mark, and
// notes the time it read, as the tap-to-fill game does.
class Halter : public Component {
  public:
    TimelinePlayer* player = nullptr;
    std::vector<double> marks;
    std::vector<double> seen;
    void update() override {
        double t = player->time();
        // Marks are used up in order, one per pause, and the size check must come first because it
        // keeps the index inside marks.
        if (seen.size() < marks.size() && std::abs(marks[seen.size()] - t) <= 0.05) {
            player->pause();
            seen.push_back(t);
        }
    }
};

// The player moves after the updates, so a pause from an update must also cancel that frame's
// advance. Otherwise the held time would be one frame later than the time the game read.
TEST_F(PlayerTest, APauseFromAnUpdateHoldsTheTimeThatUpdateRead) {
    auto* halter = level.addComponent<Halter>();
    halter->player = player;
    // The second mark is earlier than the first, so it can only be met after the loop has wrapped
    // at 0.5 s. The window of 0.05 s is entered from below, which gives the lower bounds 0.25 and
    // 0.05 checked further down.
    halter->marks = {0.3, 0.1};
    player->wrapMode = WrapMode::Loop;
    player->play(timeline(R"({"duration": 0.5})"));
    step(30);
    ASSERT_EQ(halter->seen.size(), 1u);
    EXPECT_EQ(time(), halter->seen[0]) << "no step after the pause";
    EXPECT_GE(time(), 0.25);
    // A tap resumes it between frames; it goes round the loop to the next mark.
    player->resume();
    step(30);
    ASSERT_EQ(halter->seen.size(), 2u);
    EXPECT_EQ(time(), halter->seen[1]);
    EXPECT_GE(halter->seen[1], 0.05);
    EXPECT_LT(halter->seen[1], 0.05 + kFrame);
}

// --- markers

const char* kMarked = R"({"duration": 2, "markers": [[0.115, "c"], [0, "zero"], [0.11, "b"], [0.51, "half"]]})";

class MarkerTest : public timelinetest::TimelineTest {
  protected:
    // Listening here puts the recorder ahead of the actions that tests add to the same signal, so
    // a marker is noted before its action stops or pauses the player.
    MarkerTest() { listen({"zero", "b", "c", "half", "other"}); }
};

// The clip lists its markers out of order on purpose. At 60 frames a second 0.11 s is 6.6 frames
// and 0.115 s is 6.9, so b and c share frame 7 and must still fire by time; 0.51 s is 30.6 frames,
// so half fires in frame 31.
TEST_F(MarkerTest, FireInTheFrameThePlayheadPassesThemInTimeOrder) {
    player->play(timeline(kMarked));
    step(40);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "half@31"));
}

TEST_F(MarkerTest, NoneFiresAfterStop) {
    player->play(timeline(kMarked));
    step(20);
    // Half was due in frame 31, so 40 more steps would show it if the stop had left anything
    // running. The time also goes back to 0, unlike with a pause.
    player->stop();
    step(40);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7"));
    EXPECT_EQ(time(), 0);
    EXPECT_EQ(player->state(), PlayState::Stopped);
}

TEST_F(MarkerTest, PauseHoldsTheTimeAndTheMarkersUntilResume) {
    player->play(timeline(kMarked));
    step(20);
    player->pause();
    double paused = time();
    step(40);
    EXPECT_EQ(time(), paused);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7"));
    player->resume();
    step(20);
    // Frames 21 to 60 are spent paused. The 31 frames that half needs are then 20 before the pause
    // and 11 after it, which gives frame 71.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "half@71"));
}

// Neither call may move a stopped player to another state, even with an asset assigned.
TEST_F(MarkerTest, ResumeDoesNotStartAStoppedPlayer) {
    player->setAsset(timeline(kMarked));
    player->resume();
    player->pause();
    step(5);
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MarkerTest, ReplacingTheAssetDropsItsMarkers) {
    player->play(timeline(kMarked));
    auto other = timeline(R"({"duration": 1, "markers": [[0.06, "other"]]})");
    step(20);
    player->setAsset(other);
    EXPECT_EQ(player->state(), PlayState::Stopped);
    step(20);
    player->play();
    step(10);
    // The new clip is played after 40 frames, and 0.06 s is 3.6 frames, so its marker fires in the
    // fourth frame from there. Nothing of the first clip may fire beside it.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "other@44"));
}

TEST_F(MarkerTest, AssigningTheFieldIsAReplacementToo) {
    player->play(timeline(kMarked));
    step(20);
    player->playableAsset = timeline(R"({"duration": 1})");
    // The state is read with no step in between, so a plain assignment to the field has to count
    // as soon as the state is asked for.
    EXPECT_EQ(player->state(), PlayState::Stopped);
    step(20);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7"));
}

TEST_F(MarkerTest, SetTimeSkipsTheMarkersInBetween) {
    player->play(timeline(kMarked));
    player->setTime(0.5);
    step(3);
    // The jump drops even the marker at 0, which had not fired yet. The first step goes from 0.5
    // to 0.517 s and so passes only half, at 0.51.
    EXPECT_THAT(fired, ElementsAre("half@1"));
}

// Frame 7 passes both b and c. The stop made by b's action must keep c from firing, although its
// time has been passed.
TEST_F(MarkerTest, AnActionThatStopsThePlayerEndsTheFramesMarkers) {
    receiver->add("b", [this] { player->stop(); });
    player->play(timeline(kMarked));
    step(40);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7"));
}

TEST_F(MarkerTest, AnActionThatPausesLetsTheMarkersItsFrameAlreadyPassedFire) {
    receiver->add("b", [this] { player->pause(); });
    player->play(timeline(kMarked));
    step(40);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7"));
    player->resume();
    step(30);
    // The time is held at 7 frames from frame 7 to frame 40. Half needs 31 frames of play, so 24
    // more after the resume lead to frame 64.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "half@64"));
}

TEST_F(MarkerTest, AnActionThatRestartsThePlayerPlaysFromTheStartNextFrame) {
    int restarts = 0;
    receiver->add("b", [&] {
        // Only the first b restarts the player; without the count every pass would restart at b
        // and never get to c.
        if (restarts++ == 0) player->play();
    });
    player->play(timeline(kMarked));
    step(15);
    // Played during frame 7's timeline phase: time 0 there, advancing from frame 8.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "zero@8", "b@14", "c@14"));
}

// A cut-scene that halts at its end until the player taps, then moves on to
// the cued one: the tap-to-fill game reads the held time as its span and
// expects the time to come back to 0 after the first tap.
TEST_F(MarkerTest, PauseThenPlayHoldsTheTimeAndTheNextResumePlaysTheCuedTimelineFromItsStart) {
    auto cued = timeline(R"({"duration": 2, "markers": [[0, "zero"], [0.51, "half"]]})");
    receiver->add("b", [&] { player->pauseThenPlay(cued); });
    player->play(timeline(kMarked));
    step(10);
    double held = time();
    // The cue holds the time like a pause, so c, passed in the same frame as b, still fires.
    EXPECT_NEAR(held, 7 * kFrame, 1e-9);
    EXPECT_EQ(player->state(), PlayState::Paused);
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7"));
    player->resume();
    // The swap happens inside resume(), so both the asset and the time are already the cued clip's
    // before any step.
    EXPECT_EQ(player->playableAsset.path(), cued.path());
    EXPECT_EQ(time(), 0);
    step(40);
    EXPECT_THAT(fired,
                ElementsAre("zero@1", "b@7", "c@7", "zero@11", "half@41"));  // resumed between frames: 1/60 at frame 11
    player->pause();
    player->resume();  // the cue was used up: this one goes on
    EXPECT_EQ(player->playableAsset.path(), cued.path());
    // After 40 frames the time is about 0.667 s. A cue that was still pending would have put it
    // back to 0.
    EXPECT_GT(time(), 0.5);
}

TEST_F(MarkerTest, PlayStopAndANewAssetDropTheCue) {
    auto cued = timeline(R"({"duration": 1, "markers": [[0, "other"]]})");
    auto first = timeline(kMarked);
    // Each pass cues a clip, drops the cue in one of three ways, then plays, pauses and resumes. A
    // leftover cue would show at that resume by swapping in the cued asset.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        player->play(first);
        step(2);
        player->pauseThenPlay(cued);
        if (way == 0) player->play();
        if (way == 1) player->stop();
        if (way == 2) player->setAsset(timeline(R"({"duration": 1})"));
        player->play();
        step();
        player->pause();
        player->resume();
        EXPECT_NE(player->playableAsset.path(), cued.path());
    }
    player->play(first);
    player->pauseThenPlay({});
    EXPECT_EQ(player->state(), PlayState::Paused);
    player->resume();
    EXPECT_EQ(player->playableAsset, first) << "nothing cued: a plain pause";
}

TEST_F(MarkerTest, PlayersSwitchedOffAndOnByAnActionTakeEffectFromTheNextFrame) {
    SceneObject& next = engine().createObject("Next");
    next.setActive(false);
    auto* nextPlayer = next.addComponent<TimelinePlayer>();
    // The object is inactive when the player is added, so these fields are in place before its
    // first activation, which is what starts it.
    nextPlayer->playOnAwake = true;
    nextPlayer->playableAsset = timeline(R"({"duration": 1, "markers": [[0, "other"]]})");
    next.addComponent<SignalReceiver>()->add("other", [this] { fired.push_back("other@" + std::to_string(frame())); });
    receiver->add("b", [&] {
        level.setActive(false);
        next.setActive(true);
    });
    player->play(timeline(kMarked));
    step(60);
    // The markers frame 7 had passed still fire; the level's player then rests.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "other@8"));
    // Switched on in frame 7, the second player makes its first advance in frame 8, so by frame 60
    // it has had 53 frames.
    EXPECT_NEAR(nextPlayer->time(), 53 * kFrame, 1e-9);
    EXPECT_NEAR(time(), 7 * kFrame, 1e-9);
    // The inactive level's player is no longer counted, which leaves the second one alone in the
    // system.
    EXPECT_EQ(engine().system<TimelineSystem>().playerCount(), 1u);
}

TEST_F(MarkerTest, LoopingFiresTheMarkersOfEveryPass) {
    player->wrapMode = WrapMode::Loop;
    listen({"m", "end"});
    player->play(timeline(R"({"duration": 0.255, "markers": [[0, "zero"], [0.06, "m"], [0.255, "end"]]})"));
    step(36);
    // A pass lasts 15.3 frames, so the wrap falls inside frame 16 and fires end before the zero of
    // the new pass. The overshoot is kept: the second m is due at 0.255 + 0.06 = 0.315 s, or 18.9
    // frames, and so fires in frame 19.
    EXPECT_THAT(fired, ElementsAre("zero@1", "m@4", "end@16", "zero@16", "m@19", "end@31", "zero@31", "m@35"));
}

TEST_F(MarkerTest, TimeFollowsTheTimeScale) {
    Time::setTimeScale(0.5f);
    listen({"quarter"});
    player->play(timeline(R"({"duration": 1, "markers": [[0.26, "quarter"]]})"));
    step(60);
    EXPECT_NEAR(time(), 0.5, 1e-9);
    // At half scale a frame adds 1/120 s, so 0.26 s takes 31.2 frames and the marker fires in
    // frame 32.
    EXPECT_THAT(fired, ElementsAre("quarter@32"));
}

TEST_F(MarkerTest, ADisabledPlayerHoldsItsPlace) {
    player->play(timeline(kMarked));
    step(20);
    player->setEnabled(false);
    step(30);
    EXPECT_NEAR(time(), 20 * kFrame, 1e-9);
    player->setEnabled(true);
    step(11);
    // The 30 frames spent disabled do not count: 20 before and 11 after make the 31 that half
    // needs, in frame 61.
    EXPECT_THAT(fired, ElementsAre("zero@1", "b@7", "c@7", "half@61"));
}

// --- wrap modes

struct WrapCase {
    const char* name;
    WrapMode mode;
    double time;  // after 16 frames: 0.2667 s of a 0.255 s clip
    PlayState state;
    float x;
    // Tells whether the player still writes after the end: a running one overwrites the 3, a
    // stopped one leaves it.
    float xAfterMovedByHand;  // moved to 3, then one more frame
};

class WrapModes : public timelinetest::TimelineTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, DecideWhatHappensAtTheEnd) {
    const WrapCase& c = GetParam();
    SceneObject& mira = child("Mira");
    // This position differs from every value in the track, so None can be seen to bring back what
    // was there before play().
    mira.transform().setLocalPosition({-5, 0, 0});
    player->wrapMode = c.mode;
    player->play(timeline(
        R"({"duration": 0.255, "tracks": [{"object": "Mira", "position": [[0, [0, 0]], [0.255, [10, 0]]]}]})"));
    step(16);
    EXPECT_NEAR(time(), c.time, 1e-9);
    EXPECT_EQ(player->state(), c.state);
    EXPECT_NEAR(mira.transform().localPosition().x, c.x, 1e-3);
    mira.transform().setLocalPosition({3, 0, 0});
    step();
    EXPECT_NEAR(mira.transform().localPosition().x, c.xAfterMovedByHand, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ends, WrapModes,
                         testing::Values(WrapCase{"Hold", WrapMode::Hold, 0.255, PlayState::Playing, 10, 10},
                                         WrapCase{"Loop", WrapMode::Loop, 16 * kFrame - 0.255, PlayState::Playing,
                                                  static_cast<float>((16 * kFrame - 0.255) / 0.255 * 10),
                                                  static_cast<float>((17 * kFrame - 0.255) / 0.255 * 10)},
                                         WrapCase{"None", WrapMode::None, 0, PlayState::Stopped, -5, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerTest, NoneRestoresEverythingItAnimatedAndStillFiresTheLastMarkers) {
    timelinetest::addSprites(engine(), {"a", "b"});
    SceneObject& lamp = child("Lamp");
    auto* tint = lamp.addComponent<Tint>();
    tint->value = {0.1f, 0.2f, 0.3f, 0.4f};
    auto* picture = lamp.addComponent<Picture>();
    SceneObject& hidden = child("Hidden");
    hidden.setActive(false);
    lamp.transform().setLocalScale({2, 2, 2});
    listen({"end"});
    player->wrapMode = WrapMode::None;
    player->play(timeline(R"({"duration": 0.195, "tracks": [
        {"object": "Lamp", "active": [[0.1, 0.15]], "color": [[0, "#ffffff"]], "scale": [[0, 1]],
         "sprite": [[0, "Sprites/a"]]},
        {"object": "Hidden", "active": [[0, 0.195]]}],
        "markers": [[0.195, "end"]]})"));
    // At 0.05 s the lamp is still outside its active interval, yet its colour is checked as well:
    // tracks are applied to an inactive object too.
    step(3);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_EQ(tint->value, (Color{1, 1, 1, 1}));
    step(10);
    // 0.195 s is 11.7 frames, so the clip ends in frame 12. Its last marker fires although the
    // same frame stops the player and restores the objects.
    EXPECT_THAT(fired, ElementsAre("end@12"));
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(tint->value, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(lamp.transform().localScale(), (Vec3{2, 2, 2}));
    // The picture had no sprite before play, so restoring it means going back to an empty asset.
    EXPECT_FALSE(picture->shown);
}

TEST_F(PlayerTest, PlayOnAwakeStartsWhenTheObjectFirstBecomesActive) {
    SceneObject& other = engine().createObject("Other");
    other.setActive(false);
    auto* p = other.addComponent<TimelinePlayer>();
    p->playOnAwake = true;
    p->playableAsset = timeline(R"({"duration": 1})");
    step(5);
    EXPECT_EQ(p->state(), PlayState::Stopped);
    other.setActive(true);
    // Activation itself starts the player, before any step, and the next frame already advances
    // it.
    EXPECT_EQ(p->state(), PlayState::Playing);
    step(6);
    EXPECT_NEAR(p->time(), 6 * kFrame, 1e-9);
}

TEST_F(PlayerTest, EvaluateAppliesTheTracksAtTheCurrentTimeInAnyState) {
    SceneObject& mira = child("Mira");
    player->setAsset(timeline(R"({"tracks": [{"object": "Mira", "position": [[0, [0, 0]], [2, [8, 0]]]}]})"));
    player->setTime(0.5);
    step();
    EXPECT_EQ(mira.transform().localPosition().x, 0) << "a stopped player applies nothing by itself";
    player->evaluate();
    // A quarter of the way from 0 to 8 at 0.5 s of 2 s. The player is still stopped, so only the
    // explicit evaluate() can have moved the object.
    EXPECT_NEAR(mira.transform().localPosition().x, 2, 1e-5);
    // The JSON gives no duration, so it comes from the last key, at 2 s.
    EXPECT_DOUBLE_EQ(player->duration(), 2);
}

}  // namespace
