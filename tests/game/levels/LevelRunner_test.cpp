/*
 * Builds small levels in memory as JSON, plays them in the gameplay scene and compares the
 * recorded trace of clips, bubbles, choice points, pauses, mini-games and completion with what
 * each level script should do. The string helpers write the level's fields, the fixture's play()
 * wraps them in a level template and starts it, and the tests then drive it with pick(),
 * winMiniGame() and advance(). A trace line is a time, a space and an event, so tests can check
 * moments as well as order. Timelines must be registered before a level names them, which the
 * fixture's constructor does, and runner() has a level to return once play() has run.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "game/core/LevelManager.h"
#include "game/levels/LevelRunner.h"
#include "game/levels/Level_2.h"
#include "game/levels/Level_5.h"
#include "tests/game/levels/level_test.h"
#include "tests/support/timeline_test_asset.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The JSON of one dialogue entry. The text goes in unescaped, so a quote or a backslash in it
// would break the document. The reference "a" is the id of the UIRect named A under the Canvas in
// play()'s template, so the entry resolves only in a level built there.
std::string bubble(const std::string& text) {
    return R"({"dialogueType": "left_speechBubble", "speakerName": "Mira", "speakerDialogue": ")" + text +
           R"(", "screenPos": {"ref": "a"}})";
}
// One entry of a clip list. Extra JSON members come without braces or a leading comma: clip("c4",
// kSilent) gives an object with playableClip Timelines/t/c4, then dialogueDelay 1 and dialogueHold
// 2.
std::string clip(const std::string& name, const std::string& more = "") {
    return R"({"playableClip": "Timelines/t/)" + name + "\"" + (more.empty() ? "" : ", " + more) + "}";
}
// A choice point offering A, B and C; each option plays `clips`.
std::string abc(const std::string& clips = "", const std::string& prompt = "") {
    // The clips are spliced between the brackets of each option's playables, so they must be
    // comma-separated entries without brackets of their own. All three options get the same ones,
    // which lets a test pick any letter whatever the shuffle did.
    std::string options;
    for (const char* o : {"A", "B", "C"})
        options += std::string(options.empty() ? "" : ", ") + R"({"choiceText": ")" + o + R"(", "playables": [)" +
                   clips + "]}";
    // Without a prompt the point gets dialogue type none, so no bubble line comes before its
    // "choices" line in the trace.
    return R"({"dialogueData": )" + (prompt.empty() ? R"({"dialogueType": "none"})" : prompt) + R"(, "choices": [)" +
           options + "]}";
}

// Levels made in memory from the runner's records, played in the gameplay
// scene with its real panels.
class RunnerTest : public leveltest::LevelTest {
  protected:
    // The level list is emptied and the mini-games are replaced before a test starts its level.
    // The clip names c1, c2 and c4 give their length in seconds, so expected times can be added up
    // from the names.
    RunnerTest() {
        withoutLevels();
        useMiniGameDoubles();
        for (int seconds : {1, 2, 4})
            makeTimelineAsset(engine(), "Timelines/t/c" + std::to_string(seconds),
                              R"({"duration": )" + std::to_string(seconds) + "}");
        // The markers lie at 0.5 s and 1.8 s so that a step cut to 1.5 s falls between them: the
        // first fires and the second must not.
        makeTimelineAsset(engine(), "Timelines/t/marked",
                          R"({"duration": 2, "markers": [[0.5, "showDialogue"], [1.8, "showDialogue"]]})");
        makeTimelineAsset(
            engine(), "Timelines/t/three",
            R"({"duration": 2, "markers": [[0.5, "showDialogue"], [1, "showDialogue"], [1.5, "showDialogue"]]})");
        makeTimelineAsset(engine(), "Timelines/t/slowed",
                          R"({"duration": 4, "markers": [[1, "slowTime"], [3, "normalTime"]]})");
        // The marker at 1 s fires in the middle of the clip, while the sequence that plays it
        // still has time left to run.
        makeTimelineAsset(engine(), "Timelines/t/asks", R"({"duration": 2, "markers": [[1, "playChoices_two"]]})");
    }

    // Starts a level of `script` whose fields are `fields` (JSON members), with
    // these signals of the cut-scenes bound to the script's method of that name.
    void play(const std::string& script, const std::string& fields, std::initializer_list<const char*> signals = {}) {
        // The name of a signal is used twice, for the marker in the timeline and for the method on
        // the script. With Level_3 and showDialogue, the marker showDialogue calls showDialogue on
        // the Level_3 component of the root. Without signals the binding list stays empty and
        // markers reach no method of the script.
        std::string bindings;
        for (const char* s : signals)
            bindings += std::string(bindings.empty() ? "" : ", ") + R"({"signal": ")" + s +
                        R"(", "actions": [{"target": "root", "component": ")" + script + R"(", "method": ")" + s +
                        R"("}]})";
        // Script, timeline player and signal receiver sit on the root, so the diractor field and
        // the signal targets both refer to it. Gate starts active and Keys inactive, the opposite
        // of what the scripted mini-game switches them to, so both changes can be seen. The
        // caller's fields follow a comma and must therefore hold at least one member.
        engine().resources().addFile("Test/Level.json", R"({"name": "TestLevel", "id": "root", "components": [
            {"type": ")" + script + R"(", "fields": {"canvas": {"ref": "canvas"}, "diractor": {"ref": "root"}, )" +
                                                            fields + R"(}},
            {"type": "TimelinePlayer"},
            {"type": "SignalReceiver", "fields": {"bindings": [)" +
                                                            bindings + R"(]}}],
          "children": [{"name": "Gate", "id": "gate"}, {"name": "Keys", "id": "keys", "active": false},
            {"name": "Canvas", "id": "canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "A", "id": "a", "components": [{"type": "UIRect", "fields": {"anchoredPosition": [120, 500]}}]}]}]})");
        auto level = engine().resources().loadTemplate("Test/Level");
        // Errors logged so far fail the test here, before the level starts, so a mistake in the
        // JSON shows as itself and not as a puzzling difference in the trace.
        for (const auto& e : log().texts(LogLevel::Error)) ADD_FAILURE() << e;
        // The list holds this one template, and the level made from it is named TestLevel(Clone)
        // in log messages.
        levels().levelData.levels = {Asset<Template>(level, "Test/Level")};
        startLevel(unscaled);
    }
    // The cast gives null when no level is current or the current one is no LevelRunner, and the
    // result is dereferenced unchecked, so call this after play().
    LevelRunner& runner() { return *dynamic_cast<LevelRunner*>(levels().currentLevel()); }

    // Trace lines without their times; a choice point without its options,
    // which come in a shuffled order.
    std::vector<std::string> steps() const {
        // Cuts each line after its first space, so "1.00 clip Timelines/t/c1" becomes "clip
        // Timelines/t/c1", and shortens a line that starts with "choices" to that word. Mini-game
        // lines keep their message, so comparisons cover it too.
        std::vector<std::string> out;
        for (const auto& line : trace) {
            std::string what = line.substr(line.find(' ') + 1);
            out.push_back(what.rfind("choices", 0) == 0 ? "choices" : what);
        }
        return out;
    }

    // Handed to startLevel() by play(), so it has to be set before play() is called. With it set,
    // trace times count the real length of slowed play: a 4 s clip run for 2 s at half speed takes
    // 6 s.
    bool unscaled = false;
};

// --- clip timing --------------------------------------------------------

struct TimingCase {
    const char* name;
    const char* script;
    bool opening;          // in the opening, or in an option's sequence
    std::string clip;      // the first clip; c1 follows it
    const char* bubbleAt;  // trace line of its bubble, or null for none
    const char* nextAt;    // trace line of the clip after it
};

class ClipTimingTest : public RunnerTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(ClipTimingTest, BubblesOpenAndClipsLastAsTheirSequenceSays) {
    const TimingCase& c = GetParam();
    // The clip under test is followed by c1, whose start marks the end of the first clip's step.
    std::string list = "[" + c.clip + ", " + clip("c1") + "]";
    if (c.opening) {
        play(c.script, R"("playablesList": )" + list + R"(, "choicesData": )" + abc());
    } else {
        // Takes the outer brackets off the list, because abc() adds its own around each option's
        // playables.
        play(c.script, R"("choicesData": )" + abc(list.substr(1, list.size() - 2)));
        pick("B");
    }
    // The opening is timed from the start of the level, an option's sequence from the pick, so
    // both kinds of case can state their times from zero.
    double start = c.opening ? 0 : sinceStart();
    ASSERT_TRUE(runUntil("clip Timelines/t/c1", 20));
    std::vector<std::string> seen;
    for (const auto& line : trace) {
        char at[16];
        // stod reads the number at the front of the line and stops at the space. Two decimals hide
        // differences smaller than the trace can show.
        std::snprintf(at, sizeof at, "%.2f", std::stod(line) - start);
        std::string what = line.substr(line.find(' ') + 1);
        // Keeps the opening of the bubble and the start of c1. The first clip's own line, the
        // choice point and "bubble closed" are left out, so a case expects one line or two.
        if (what.rfind("bubble left", 0) == 0 || what == "clip Timelines/t/c1") seen.push_back(at + (" " + what));
    }
    std::vector<std::string> expected;
    if (c.bubbleAt) expected.push_back(c.bubbleAt);
    expected.push_back(c.nextAt);
    EXPECT_EQ(seen, expected);
}

// Delay 1, hold 2 and the 4 s of c4 are chosen so that each rule gives another end: 4 s for the
// bare duration, 4 + 2 = 6 s with the hold, and 4 + 2 - 1 = 5 s when the delay is taken off
// without having been waited for.
const std::string kSpoken =
    R"("dialogueDelay": 1, "dialogueHold": 2, "dialogueData": )" +
    std::string(
        R"({"dialogueType": "left_speechBubble", "speakerName": "Mira", "speakerDialogue": "Hi", "screenPos": {"ref": "a"}})");
const std::string kSilent = R"("dialogueDelay": 1, "dialogueHold": 2)";

// In the opening, delay and hold have no effect. In an option's sequence a spoken clip waits 1 s,
// opens its bubble and then lasts 4 + 2 - 1 = 5 s more, ending at 6 s; a silent one skips the wait
// but still loses the second, ending at 5 s. Level_1 shows no clip bubbles and uses the bare 4 s.
// A clip without a timeline lasts 0 + 0.5 s, its hold alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ClipTimingTest,
    testing::Values(TimingCase{"OpeningBubbleAtOnceForTheClipsDuration", "Level_3", true, clip("c4", kSpoken),
                               "0.00 bubble left_speechBubble Mira: Hi", "4.00 clip Timelines/t/c1"},
                    TimingCase{"SequenceBubbleAfterTheDelayAndTheHoldAdded", "Level_3", false, clip("c4", kSpoken),
                               "1.00 bubble left_speechBubble Mira: Hi", "6.00 clip Timelines/t/c1"},
                    TimingCase{"SequenceWithoutBubbleStillTakesTheDelayOff", "Level_3", false, clip("c4", kSilent),
                               nullptr, "5.00 clip Timelines/t/c1"},
                    TimingCase{"ClipBubblesOffExactlyTheDurationAndNoBubble", "Level_1", false, clip("c4", kSpoken),
                               nullptr, "4.00 clip Timelines/t/c1"},
                    TimingCase{"ClipBubblesOffInTheOpeningToo", "Level_1", true, clip("c4", kSpoken), nullptr,
                               "4.00 clip Timelines/t/c1"},
                    TimingCase{"AClipWithoutATimelineCountsAsZeroSeconds", "Level_3", false,
                               R"({"dialogueHold": 0.5, "dialogueData": {"dialogueType": "none"}})", nullptr,
                               "0.50 clip Timelines/t/c1"}),
    [](const testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

TEST_F(RunnerTest, AClipWithoutATimelineIsReportedEachTimeItPlays) {
    // The single opening entry names no playableClip, so its step has a length of zero. The report
    // is there as soon as play() returns, and the choice point follows one frame later.
    play("Level_3", R"("playablesList": [{"dialogueData": {"dialogueType": "none"}}], "choicesData": )" + abc());
    EXPECT_EQ(log().count("TestLevel(Clone): clip 0 of playablesList has no timeline; it counts as 0 s long."), 1);
    step();
    EXPECT_EQ(choicesShown().size(), 3u) << "a zero wait ends at the next frame";
}

// --- the chain of each level ---------------------------------------------

struct ChainCase {
    const char* script;
    std::string fields;
    std::vector<std::string> expected;  // trace lines without times, picking "A" at every choice point
};

class ChainTest : public RunnerTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, EveryStepPutsItsSuccessorIntoTheFollowUpSlot) {
    const ChainCase& c = GetParam();
    play(c.script, c.fields);
    // Twenty passes of more than half a second cover the longest chain, Level_3 with 1 + 1 + 2 + 1
    // + 4 = 9 s of clips. The bound also ends the loop for a chain that stalls, which then fails
    // in the comparison below instead of hanging.
    for (int guard = 0; guard < 20 && traced("level complete").empty(); ++guard) {
        step();
        if (!choicesShown().empty() && engine().findLiving("ChoicePanel")) {
            step(2);
            pick("A");
        }
        // The win comes in the same pass in which the mini-game is found, so the clips after it
        // start before the next half second is spent.
        if (miniGame()) winMiniGame();
        advance(0.5);
    }
    EXPECT_EQ(steps(), c.expected);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty()) << log().texts(LogLevel::Error).front();
}

// Clips of different lengths stand in different lists, so the trace tells which list a clip came
// from: mostly c1 for the opening and the options, c2 or c4 for later steps.
const std::string kOne = clip("c1");
const std::string kPick = "choices";
const std::string kClip1 = "clip Timelines/t/c1";
const std::string kClip2 = "clip Timelines/t/c2";

// The expected lines are the order of steps of each script. Level_3 goes through two choice points
// and a closing list, while Level_4 ends after its second option. Level_2 goes from the option
// straight to its mini-game, and Level_5 plays playablesList_two first. Level_6 gets empty lists
// throughout, so its steps follow one another without a clip, and its trace has no "paused" line
// either.
INSTANTIATE_TEST_SUITE_P(
    Levels, ChainTest,
    testing::Values(
        ChainCase{"Level_1",
                  R"("playablesList": [)" + kOne + R"(], "choicesData": )" + abc(kOne),
                  {kClip1, kPick, kClip1, "level complete"}},
        ChainCase{"Level_2",
                  R"("playablesList": [)" + kOne + R"(], "choicesData": )" + abc(kOne) +
                      R"(, "miniGameType": "FindKey_MINIGAME", "playable_minigame": [)" + clip("c2") + "]",
                  {kClip1, kPick, kClip1, "paused", "minigame FindKey_MINIGAME \"Choose the correct key.\"", kClip2,
                   "level complete"}},
        ChainCase{"Level_3",
                  R"("playablesList": [)" + kOne + R"(], "choicesData": )" + abc(kOne) + R"(, "playablesList_two": [)" +
                      clip("c2") + R"(], "choicesData_two": )" + abc(kOne) + R"(, "playablesList_three": [)" +
                      clip("c4") + "]",
                  {kClip1, kPick, kClip1, kClip2, kPick, kClip1, "clip Timelines/t/c4", "level complete"}},
        ChainCase{"Level_4",
                  R"("playablesList": [)" + kOne + R"(], "choicesData": )" + abc(kOne) + R"(, "playablesList_two": [)" +
                      clip("c2") + R"(], "choicesData_two": )" + abc(clip("c4")),
                  {kClip1, kPick, kClip1, kClip2, kPick, "clip Timelines/t/c4", "level complete"}},
        ChainCase{"Level_5",
                  R"("playablesList": [)" + kOne + R"(], "choicesData": )" + abc(kOne) + R"(, "playablesList_two": [)" +
                      clip("c2") + R"(], "miniGameType": "CutTheSack_minigame", "playable_minigame": [)" + clip("c4") +
                      "]",
                  {kClip1, kPick, kClip1, kClip2, "paused", "minigame CutTheSack_minigame \"Cut on dotted lines\"",
                   "clip Timelines/t/c4", "level complete"}},
        ChainCase{"Level_6",
                  R"("playablesList": [], "choicesData": )" + abc() +
                      R"(, "playablesList_two": [], "miniGameType": "CutTheSack_minigame", "playable_minigame": [])",
                  {kPick, "minigame CutTheSack_minigame \"Cut on dotted lines\"", "level complete"}}),
    [](const testing::TestParamInfo<ChainCase>& p) { return std::string(p.param.script); });

TEST_F(RunnerTest, AnEmptyOpeningShowsTheFirstChoicePointAtOnceAndAnEmptyOptionEndsLevelOneInTheFrameOfThePick) {
    // The prompt's bubble is traced before the choices, both at 0.00, as no clip delays them.
    play("Level_1", R"("playablesList": [], "choicesData": )" + abc("", bubble("What now?")));
    EXPECT_THAT(trace, ElementsAre("0.00 bubble left_speechBubble Mira: What now?", HasSubstr("0.00 choices [")));
    pick("C");
    EXPECT_THAT(steps(),
                ElementsAre("bubble left_speechBubble Mira: What now?", kPick, "bubble closed", "level complete"));
    // The first four characters are the time, such as "0.05", so equal prefixes mean that closing
    // the bubble and completing the level share a time. This holds while the time is below 10 s.
    EXPECT_EQ(trace[2].substr(0, 4), trace[3].substr(0, 4));
}

// --- choice points -------------------------------------------------------

TEST_F(RunnerTest, EveryShowingReshufflesTheOptionsAndNumbersThemByTheirNewPlaces) {
    // Each option has a clip of its own, so the clip played after the pick shows which option the
    // button led to.
    play("Level_3", R"("choicesData": {"dialogueData": {"dialogueType": "none"}, "choices": [
        {"choiceText": "A", "playables": [)" +
                        clip("c1") + R"(]},
        {"choiceText": "B", "playables": [)" +
                        clip("c2") + R"(]},
        {"choiceText": "C", "playables": [)" +
                        clip("c4") + R"(]}]})");
    std::set<std::vector<std::string>> orders;
    for (int showing = 0; showing < 6; ++showing) {
        // The first showing comes from the empty opening; the later five call the step directly,
        // without a pick in between.
        if (showing) runner().playChoices_one();
        step();
        std::vector<std::string> shown = choicesShown();
        orders.insert(shown);
        for (std::size_t i = 0; i < runner().choicesData.choices.size(); ++i) {
            const Choices& option = runner().choicesData.choices[i];
            // The shuffle works on choicesData itself, so the index, the place in the list and the
            // button's place must agree after each showing. An index left from the previous order
            // would send the pick to another option.
            EXPECT_EQ(option.index, static_cast<int>(i));
            EXPECT_EQ(shown[i], option.choiceText);
        }
    }
    // The set keeps distinct orders. Two showings of three options could well agree by chance, so
    // six are made before more than one order is demanded.
    EXPECT_GT(orders.size(), 1u);
    // The picked button's position leads to that option, whatever the order.
    std::string second = choicesShown()[1];
    step(2);
    pick(second);
    // The pick logs the option's text once; a press handled twice would show here.
    EXPECT_EQ(log().count(second), 1);
    EXPECT_EQ(steps().back(), std::string("clip Timelines/t/") + (second == "A" ? "c1" : second == "B" ? "c2" : "c4"));
}

TEST_F(RunnerTest, AnOptionsMiniGameAtTheSecondChoicePointGetsItsOwnMessageAndItsClipsFollowTheWin) {
    play("Level_3", R"("choicesData": )" + abc() + R"(, "playablesList_two": [], "choicesData_two": {
        "dialogueData": {"dialogueType": "none"}, "choices": [
        {"choiceText": "A", "minigame": "MiniGame_tapToFill", "miniGame_msg": "Tap to pull!", "playables": [)" +
                        clip("c2") + R"(]},
        {"choiceText": "B", "minigame": "MiniGame_Infinity", "miniGame_msg": "Trace it", "playables": []},
        {"choiceText": "C", "playables": []}]}, "playablesList_three": [)" +
                        clip("c1") + "]");
    // The first point's options and playablesList_two are empty, so the first pick leads directly
    // to the second choice point and the second pick to the mini-game.
    step(2);
    pick("A");
    advance(0.3);
    pick("A");
    advance(0.3);
    ASSERT_NE(miniGame(), nullptr);
    EXPECT_EQ(miniGame()->message, "Tap to pull!");
    winMiniGame();
    // Covers the 2 s of the option's c2 and then the 1 s of c1 from playablesList_three.
    advance(3.2);
    EXPECT_THAT(steps(), ElementsAre(kPick, kPick, "minigame MiniGame_tapToFill \"Tap to pull!\"", kClip2, kClip1,
                                     "level complete"));
}

// A pick that leads at once to another choice point replaces the pressed
// button's panel in the frame of the press; input must still come back.
TEST_F(RunnerTest, AChoiceFollowedAtOnceByAnotherTakesTheSecondPick) {
    play("Level_3", R"("choicesData": )" + abc() + R"(, "playablesList_two": [], "choicesData_two": )" +
                        abc(clip("c1")) + R"(, "playablesList_three": [])");
    step(2);
    pick("B");
    // Both lines are choice points: with no clips in option B or in playablesList_two, nothing
    // comes between them.
    EXPECT_EQ(trace.size(), 2u) << "the second choice point is up";
    advance(0.2);
    EXPECT_TRUE(UIInputDispatcher::current()->enabled());
    pick("C");
    advance(1.1);
    EXPECT_THAT(steps(), ElementsAre(kPick, kPick, kClip1, "level complete"));
}

// --- cut-scene operations ------------------------------------------------

TEST_F(RunnerTest, SignalsFireOnlyWhileTheirClipPlays) {
    // The step lasts 2 + 0 - 0.5 s: the next clip replaces this one before its second marker.
    play("Level_3",
         R"("timeLineDialogues": [)" + bubble("one") + ", " + bubble("two") + R"(],
        "choicesData": )" +
             abc(clip("marked", R"("dialogueDelay": 0.5)") + ", " + clip("c4")),
         {"showDialogue"});
    step(2);
    pick("A");
    // After the pick, marked holds for 1.5 s and c4 for 4 s, 5.5 s in total, so 6 s is long enough
    // for a stray second marker to show "two".
    advance(6);
    EXPECT_THAT(traced("bubble left"), ElementsAre(HasSubstr("Mira: one")));
}

TEST_F(RunnerTest, ShowDialoguePastTheLastEntryShowsNothingAndWarnsOnce) {
    play("Level_3", R"("timeLineDialogues": [)" + bubble("only") + R"(], "choicesData": )" + abc());
    // The first call shows entry 0, the second finds no entry 1 and warns, and the third stays
    // silent. The shorter search text below would also catch a warning that names a different
    // entry.
    for (int i = 0; i < 3; ++i) runner().showDialogue();
    step();
    EXPECT_THAT(traced("bubble"), ElementsAre(HasSubstr("Mira: only")));
    EXPECT_EQ(log().countContaining("showDialogue called for entry 1 of timeLineDialogues, which has 1"), 1);
    EXPECT_EQ(log().countContaining("showDialogue called"), 1);
}

struct HookCase {
    const char* picked;
    std::vector<const char*> shown;
};

class BarterHookTest : public RunnerTest, public testing::WithParamInterface<HookCase> {};

TEST_P(BarterHookTest, OnlyTheExactTextSkipsToTheBargain) {
    std::string entries;
    // Five entries are enough for three markers from either start: from entry 2 they show 2, 3 and
    // 4, from entry 0 they show 0, 1 and 2.
    for (int i = 0; i < 5; ++i) entries += (i ? ", " : "") + bubble("line " + std::to_string(i));
    play("Level_2",
         R"("timeLineDialogues": [)" + entries + R"(], "choicesData": {"dialogueData": )" + bubble("How?") +
             R"(, "choices": [{"choiceText": ")" + GetParam().picked + R"(", "playables": [)" + clip("three") +
             R"(]}]}, "miniGameType": "FindKey_MINIGAME")",
         {"showDialogue"});
    step(2);
    pick(GetParam().picked);
    // Runs past the last marker of three, at 1.5 s.
    advance(2.5);
    std::vector<std::string> lines;
    for (const auto& l : traced("bubble left")) lines.push_back(l.substr(l.find("Mira: ") + 6));
    // The prompt of the choice point is a left speech bubble too, so its "How?" leads the list of
    // lines.
    std::vector<std::string> expected{"How?"};
    for (const char* s : GetParam().shown) expected.push_back(s);
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Level2, BarterHookTest,
                         testing::Values(HookCase{"Barter", {"line 2", "line 3", "line 4"}},
                                         HookCase{"barter", {"line 0", "line 1", "line 2"}}),
                         [](const testing::TestParamInfo<HookCase>& p) { return std::string(p.param.picked); });

TEST_F(RunnerTest, SlowTimeStretchesEveryWaitUntilNormalTime) {
    // Set before play(), which passes it on when it starts the level.
    unscaled = true;
    play("Level_3", R"("playablesList": [)" + clip("slowed") + ", " + clip("c1") + R"(], "choicesData": )" + abc(),
         {"slowTime", "normalTime"});
    ASSERT_TRUE(runUntil("choices", 20));
    // 1 s at full speed, 2 s of clip at half speed, 1 s at full speed; then 1 s.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(steps()[1], kClip1);
    EXPECT_NEAR(std::stod(trace[1]), 6.0, 0.03);  // a frame either way: the markers act at frame ends
    EXPECT_NEAR(std::stod(trace[2]) - std::stod(trace[1]), 1.0, 1e-6);
}

// --- the scripted mini-game ----------------------------------------------

struct ScriptedCase {
    const char* script;
    // Spliced in front of miniGameType, so a value that is not empty must end with a comma.
    std::string before;  // fields of the steps between the pick and the mini-game
    const char* message;
    // Whether the bubble left open by the option's clip is gone once the mini-game is up: Level_2
    // keeps it, Level_5 does not.
    bool closesBubble;
};

class ScriptedMiniGameTest : public RunnerTest, public testing::WithParamInterface<ScriptedCase> {};

TEST_P(ScriptedMiniGameTest, PausesSwitchesTheObjectsAndGoesOnAtNormalSpeedWhenWon) {
    const ScriptedCase& c = GetParam();
    // The option's clip leaves its bubble open into the step; time is slowed meanwhile.
    play(c.script, R"("choicesData": )" + abc(clip("c1", R"("dialogueData": )" + bubble("Hmm"))) + ", " + c.before +
                       R"("miniGameType": "FindKey_MINIGAME",
        "enableObjects": [{"ref": "keys"}], "disableObjects": [{"ref": "gate"}],
        "playable_minigame": [)" +
                       clip("c2") + "]");
    step(2);
    pick("A");
    Time::setTimeScale(0.5f);
    // At half speed Level_2's one clip of 1 s takes 2 s and Level_5's two take 4 s, so both have
    // reached the mini-game by now.
    advance(4.6);
    SceneObject& level = runner().object();
    EXPECT_TRUE(level.findChild("Keys")->activeSelf());
    EXPECT_FALSE(level.findChild("Gate")->activeSelf());
    EXPECT_EQ(runner().getDirector()->state(), PlayState::Paused);
    ASSERT_NE(miniGame(), nullptr);
    EXPECT_EQ(miniGame()->message, c.message);
    EXPECT_EQ(engine().findLiving("Dialoguepopup") != nullptr, !c.closesBubble);
    // The mini-game step leaves the slowed time as it is; the win sets it back to 1, restores both
    // objects and starts the clips of playable_minigame.
    EXPECT_EQ(Time::timeScale(), 0.5f);
    winMiniGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(level.findChild("Keys")->activeSelf());
    EXPECT_TRUE(level.findChild("Gate")->activeSelf());
    // Enough for the 2 s of c2 at full speed; at half speed it would need 4 s.
    advance(2.1);
    std::vector<std::string> after = steps();
    auto clipAt = std::find(after.begin(), after.end(), kClip2);
    EXPECT_LT(clipAt, std::find(after.begin(), after.end(), "level complete"));
    EXPECT_EQ(engine().findLiving("Dialoguepopup"), nullptr) << "finishing closes the bubble";
}

INSTANTIATE_TEST_SUITE_P(Levels, ScriptedMiniGameTest,
                         testing::Values(ScriptedCase{"Level_2", "", "Choose the correct key.", false},
                                         ScriptedCase{"Level_5",
                                                      R"("playablesList_two": [{"playableClip": "Timelines/t/c1"}], )",
                                                      "Cut on dotted lines", true}),
                         [](const testing::TestParamInfo<ScriptedCase>& p) { return std::string(p.param.script); });

// Levels 5 and 6 can show their second choice point from a cut-scene; it
// takes over from the sequence that called it, so only one story thread runs.
TEST_F(RunnerTest, ACutSceneThatShowsTheSecondChoicePointEndsTheSequenceItInterrupts) {
    play("Level_5",
         R"("choicesData": )" + abc(clip("asks") + ", " + clip("c4")) + R"(, "choicesData_two": )" + abc(clip("c2")) +
             R"(, "miniGameType": "CutTheSack_minigame")",
         {"playChoices_two"});
    step(2);
    pick("A");
    // Stops between the marker at 1 s, which brings up the second choice point, and the 2 s end of
    // the clip that carries it.
    advance(1.5);
    EXPECT_EQ(choicesShown().size(), 3u);
    // Uninterrupted, asks and c4 would have ended 2 + 4 = 6 s after the pick; this reaches 6.5 s.
    advance(5);  // long past the end of the interrupted sequence
    EXPECT_TRUE(traced("level complete").empty());
    EXPECT_TRUE(traced("c4").empty());
    pick("B");
    advance(2.1);
    // The scripted mini-game is missing from the steps as well: the interrupted sequence never
    // leads on to it, and the second option's clips end the level.
    EXPECT_THAT(steps(), ElementsAre(kPick, "clip Timelines/t/asks", kPick, kClip2, "level complete"));
}

}  // namespace
