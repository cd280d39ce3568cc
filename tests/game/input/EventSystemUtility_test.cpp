/*
 * Checks the global switch that turns UI input on and off by enabling or disabling the dispatcher,
 * including what happens once the dispatcher it used has been destroyed.
 */
#include "game/input/EventSystemUtility.h"

#include <gmock/gmock.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class EventSystemUtilityTest : public uitest::UITest {};

TEST_F(EventSystemUtilityTest, SwitchedOffNoClickUntilSwitchedOnAgain) {
    logOn<uitest::ClickLog>(element("button", {0, 0, 100, 100}).object());
    EventSystemUtility::SetActiveInput(false);
    sim().tap({50, 50});
    play();
    EXPECT_TRUE(events.empty());
    EventSystemUtility::SetActiveInput(true);
    sim().tap({50, 50});
    play();
    // Exactly one set of events: the tap made while input was off is lost, not delivered later.
    EXPECT_THAT(events, ElementsAre("button:down", "button:up", "button:click"));
}

TEST_F(EventSystemUtilityTest, FindsTheDispatcherAgainWhenTheOneHeldIsGone) {
    // Makes the utility find the fixture's dispatcher first, so that the one it used is really
    // gone when the next call comes.
    EventSystemUtility::SetActiveInput(true);
    engine().destroy(dispatcher->object());
    step();
    auto* second = engine().createObject("EventSystem2").addComponent<UIInputDispatcher>();
    EventSystemUtility::SetActiveInput(false);
    EXPECT_FALSE(second->enabled());
    // And with no dispatcher at all, nothing happens.
    engine().destroy(second->object());
    step();
    EventSystemUtility::SetActiveInput(true);
}

}  // namespace
