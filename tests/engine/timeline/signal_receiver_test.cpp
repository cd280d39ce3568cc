/*
 * Plays timelines whose markers send signals and checks which bound actions run, in which order
 * and in which frame. Most tests build a template from JSON with a player and a receiver on one
 * object, then step the engine; the test component notes each call in a list owned by the fixture.
 * Bindings are also checked when the template is instantiated, where a wrong method or a missing
 * timeline refuses the whole template. The last tests add callbacks in code and need no template.
 */
#include <gmock/gmock.h>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_preparation.h"
#include "engine/timeline/signal_receiver.h"
#include "engine/timeline/timeline_player.h"
#include "tests/support/engine_test.h"
#include "tests/support/timeline_test_asset.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Stands in for a level script: operations without arguments that cut-scenes call.
class SignalTestLevel : public Component {
  public:
    // Static because the engine creates the components from JSON, which leaves the fixture no
    // chance to hand each one its list. It must point to a list before any operation runs.
    static inline std::vector<std::string>* calls = nullptr;
    void showDialogue() { note("showDialogue"); }
    void closeDialogue() { note("closeDialogue"); }
    void slowTime() { note("slowTime"); }
    // Gives entries such as "Pip.closeDialogue@31": object, operation, frame. The root of an
    // instantiated template is named "Level(Clone)", while its children keep their plain names.
    void note(const std::string& what) {
        calls->push_back(object().name() + "." + what + "@" + std::to_string(engine().time().frameCount));
    }
};

// Makes the component and its operations known by name; the JSON templates can bind only to names
// registered this way.
ENGINE_REFLECT_COMPONENT(SignalTestLevel) {
    type.method("showDialogue", &SignalTestLevel::showDialogue);
    type.method("closeDialogue", &SignalTestLevel::closeDialogue);
    type.method("slowTime", &SignalTestLevel::slowTime);
}

class SignalTest : public testsupport::EngineTest {
  protected:
    SignalTest() { SignalTestLevel::calls = &calls; }
    // The list is a member of the fixture, so the static pointer must not outlast it.
    ~SignalTest() override { SignalTestLevel::calls = nullptr; }

    // Both arguments are raw JSON pasted into place. The timeline is added first because the
    // template names it. The components are numbered 0 to 2 in the order written, which is where
    // "/components/2" in a refusal comes from. The result is null when the template is refused.
    SceneObject* instantiateLevel(const std::string& timeline, const std::string& bindings) {
        makeTimelineAsset(engine(), "Timelines/level", timeline);
        engine().resources().addFile("Prefabs/SignalLevel.json", R"({
            "name": "Level", "id": "level",
            "components": [
                {"type": "SignalTestLevel"},
                {"type": "TimelinePlayer", "fields": {"playableAsset": "Timelines/level", "playOnAwake": true}},
                {"type": "SignalReceiver", "fields": {"bindings": )" +
                                                                     bindings + R"(}}],
            "children": [{"name": "Pip", "id": "pip", "components": [{"type": "SignalTestLevel"}]}]})");
        return Resources::store().instantiate("Prefabs/SignalLevel");
    }

    std::vector<std::string> calls;
};

TEST_F(SignalTest, ABoundLevelMethodRunsInTheFrameItsMarkerIsPassed) {
    // "bubble" is bound twice with "slow" in between, to show that both bindings run and keep
    // their place in the list.
    SceneObject* level = instantiateLevel(R"({"duration": 2, "markers": [[0.51, "bubble"], [1.01, "slow"]]})", R"([
        {"signal": "bubble", "actions": [{"target": "level", "component": "SignalTestLevel", "method": "showDialogue"},
                                         {"target": "pip", "component": "SignalTestLevel", "method": "closeDialogue"}]},
        {"signal": "slow", "actions": [{"target": "level", "component": "SignalTestLevel", "method": "slowTime"}]},
        {"signal": "bubble", "actions": [{"target": "level", "component": "SignalTestLevel", "method": "closeDialogue"}]}
    ])");
    ASSERT_NE(level, nullptr) << testing::PrintToString(log().texts());
    // At 60 frames a second, 30 frames reach 0.50 s, just short of the marker at 0.51 s.
    step(30);
    EXPECT_TRUE(calls.empty());
    step(40);
    // 0.51 s is passed in frame 31, 1.01 s in frame 61; bindings run in their listed order.
    EXPECT_THAT(calls, ElementsAre("Level(Clone).showDialogue@31", "Pip.closeDialogue@31",
                                   "Level(Clone).closeDialogue@31", "Level(Clone).slowTime@61"));
}

TEST_F(SignalTest, ASignalWithoutABindingDoesNothing) {
    SceneObject* level = instantiateLevel(R"({"duration": 1, "markers": [[0.1, "nobodyListens"]]})", "[]");
    ASSERT_NE(level, nullptr);
    // 20 frames are about 0.33 s, well past the marker at 0.1 s, so the signal has been sent.
    step(20);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
}

TEST_F(SignalTest, ABindingToAMethodTheComponentLacksIsRefusedWithThePlace) {
    SceneObject* level = instantiateLevel(R"({"duration": 1})", R"([
        {"signal": "bubble", "actions": [{"target": "level", "component": "SignalTestLevel", "method": "fly"}]}])");
    EXPECT_EQ(level, nullptr);
    // The pointer leads to the one wrong word: third component, first binding, first action, its
    // method.
    EXPECT_EQ(log().countContaining("/components/2/fields/bindings/0/actions/0/method"), 1)
        << testing::PrintToString(log().texts());
}

// A timeline named by an action is an asset of the template that holds the
// action: listed with what the template needs (so that a load makes it
// ready), loaded with the template, and a missing one is refused there.
TEST_F(SignalTest, AnActionsTimelineArgumentComesWithItsTemplate) {
    const char* halt = R"([{"signal": "halt", "actions": [
        {"target": "level", "component": "TimelinePlayer", "method": "pauseThenPlay", "argument": "Timelines/next"}]}])";
    // Must exist before the template is instantiated, since the argument is loaded along with it.
    makeTimelineAsset(engine(), "Timelines/next", R"({"duration": 3})");
    SceneObject* level = instantiateLevel(R"({"duration": 2, "markers": [[0.5, "halt"]]})", halt);
    ASSERT_NE(level, nullptr) << testing::PrintToString(log().texts());
    std::vector<std::string> listed;
    for (const AssetReference& r : listNeeds(engine(), "Prefabs/SignalLevel")) listed.push_back(r.path);
    EXPECT_THAT(listed, testing::IsSupersetOf({"Timelines/next", "Timelines/level"}));
    // What is needed comes before what needs it, so the template itself is last.
    EXPECT_EQ(listed.back(), "Prefabs/SignalLevel");

    // Had the action read the file only when the marker was passed, it would meet this broken
    // text, and the duration and error checks below would fail.
    engine().resources().addFile("Timelines/next.json",
                                 R"({"duration": "unreadable now"})");  // read once, with the template
    auto* player = level->getComponent<TimelinePlayer>();
    // 40 frames are about 0.67 s, past the marker at 0.5 s, where the action pauses the player.
    step(40);
    EXPECT_EQ(player->state(), PlayState::Paused);
    player->resume();
    // Resuming goes on with the timeline given as the argument, not with the rest of the first
    // one.
    EXPECT_EQ(player->playableAsset.path(), "Timelines/next");
    EXPECT_EQ(player->duration(), 3);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty()) << testing::PrintToString(log().texts());

    engine().resources().addFile("Prefabs/SignalLevel.json", R"({"name": "Level", "id": "level", "components": [
        {"type": "TimelinePlayer"}, {"type": "SignalReceiver", "fields": {"bindings": [{"signal": "halt", "actions": [
            {"target": "level", "component": "TimelinePlayer", "method": "pauseThenPlay", "argument": "Timelines/none"}]}]}}]})");
    // Here the receiver is the second component, hence "/components/1" in the message.
    EXPECT_EQ(Resources::store().instantiate("Prefabs/SignalLevel"), nullptr);
    EXPECT_EQ(log().countContaining("/components/1/fields/bindings/0/actions/0/argument: there is no timeline "
                                    "'Timelines/none'"),
              1)
        << testing::PrintToString(log().texts());
}

TEST_F(SignalTest, EveryReceiverOfThePlayersObjectHearsTheSignal) {
    SceneObject& o = engine().createObject("Level");
    auto* player = o.addComponent<TimelinePlayer>();
    auto* first = o.addComponent<SignalReceiver>();
    auto* second = o.addComponent<SignalReceiver>();
    // Sits on another object, so it must not hear a signal sent by this player.
    auto* elsewhere = engine().createObject("Elsewhere").addComponent<SignalReceiver>();
    std::vector<std::string> heard;
    first->add("go", [&] { heard.push_back("first"); });
    second->add("go", [&] { heard.push_back("second"); });
    elsewhere->add("go", [&] { heard.push_back("elsewhere"); });
    // Added last but heard second: receivers take turns, and each runs its own callbacks in the
    // order they were added.
    first->add("go", [&] { heard.push_back("first again"); });
    // The marker lies at time 0, so it also shows that the very start of a timeline counts as
    // passed.
    player->play(makeTimelineAsset(engine(), "Timelines/go", R"({"markers": [[0, "go"]]})"));
    step(3);
    EXPECT_THAT(heard, ElementsAre("first", "first again", "second"));
}

TEST_F(SignalTest, AnActionThatAddsABindingDoesNotRunItInTheSameSignal) {
    SceneObject& o = engine().createObject("Level");
    auto* receiver = o.addComponent<SignalReceiver>();
    int added = 0;
    receiver->add("go", [&] {
        receiver->add("go", [&] { ++added; });
        // The list of data bindings grows during the signal as well, so receive() must cope with
        // both lists changing while it works through them.
        receiver->bindings.push_back({"go", {}});
    });
    receiver->receive("go");
    EXPECT_EQ(added, 0);
    // The outer callback runs again and adds another inner one, yet only the inner one from the
    // first signal runs, which gives 1 and not 2.
    receiver->receive("go");
    EXPECT_EQ(added, 1);
}

}  // namespace
