/*
 * Checks how reported events are turned into JSON lines and handed to listeners. Events::report
 * passes an event to the engine's EventHub, which calls its listeners in the order they were
 * added. The tests collect what they hear in a shared list and compare it. Reporting with no hub
 * or no listener must have no effect.
 */
#include <gmock/gmock.h>

#include "engine/events/events.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class EventsTest : public testsupport::EngineTest {
  protected:
    // The first call creates the hub, so a test that needs an engine without one must not call
    // this early.
    EventHub& hub() { return engine().system<EventHub>(); }
    std::vector<std::string> heard;
};

TEST_F(EventsTest, ALineCarriesFrameRoundedTimeKindAndTheFieldsInTheirOrder) {
    hub().addListener([&](const GameEvent& e) { heard.push_back(e.jsonLine()); });
    step(7);
    Events::report("choice_picked", {{"text", "Ask \"Ana\""}, {"index", 2}});
    Events::report("level_start");
    ASSERT_EQ(heard.size(), 2u);
    // 7 frames of 1/60 s: 0.11666.. s.
    EXPECT_EQ(heard[0], R"({"frame":7,"time":0.117,"event":"choice_picked","text":"Ask \"Ana\"","index":2})");
    EXPECT_EQ(heard[1], R"({"frame":7,"time":0.117,"event":"level_start"})");
}

TEST_F(EventsTest, TextThatIsNotUtf8IsWrittenWithReplacementsInsteadOfFailing) {
    // The byte e9 starts a longer UTF-8 sequence that never follows, so it is replaced by U+FFFD,
    // the bytes ef bf bd.
    GameEvent e{"bubble", 1, 0, {{"text", std::string("caf\xe9")}}};
    EXPECT_EQ(e.jsonLine(), "{\"frame\":1,\"time\":0.0,\"event\":\"bubble\",\"text\":\"caf\xef\xbf\xbd\"}");
}

TEST_F(EventsTest, AListenerMayRemoveItselfOrAddAnotherWhileBeingTold) {
    // Declared ahead of the lambda, which reads the id by reference when it is called, after
    // addListener has returned it.
    EventHub::ListenerId first = 0;
    first = hub().addListener([&](const GameEvent& e) {
        heard.push_back("first " + e.kind);
        hub().removeListener(first);
        hub().addListener([&](const GameEvent& later) { heard.push_back("added " + later.kind); });
    });
    hub().addListener([&](const GameEvent& e) { heard.push_back("second " + e.kind); });
    Events::report("a");
    Events::report("b");
    // The listener added during "a" does not hear "a". For "b" it comes after the second one,
    // being registered later.
    EXPECT_THAT(heard, testing::ElementsAre("first a", "second a", "second b", "added b"));
}

TEST_F(EventsTest, NothingHappensWithoutAHubOrListeners) {
    EXPECT_FALSE(Events::listening());
    Events::report("sound", {{"clip", "Sounds/SFX_ButtonClick"}});
    // This must come before the hub() call below; it shows that report did not create a hub by
    // itself.
    EXPECT_EQ(engine().findSystem<EventHub>(), nullptr);
    auto id = hub().addListener([&](const GameEvent&) { heard.push_back("heard"); });
    EXPECT_TRUE(Events::listening());
    hub().removeListener(id);
    EXPECT_FALSE(Events::listening());
    Events::report("sound");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
