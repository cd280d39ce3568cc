/*
 * Steps a bare engine with the integration component in it and watches one shared counter of SDK
 * starts go from 0 to 1 to 2.
 */
#include <gtest/gtest.h>

#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "game/services/GameAnalyticsController.h"
#include "game/services/GameAnalyticsIntegration.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class GameAnalyticsIntegrationTest : public testsupport::EngineTest {
  protected:
    // The reset runs on both sides of each test because the controller is reached through static
    // calls: a one-time start already spent elsewhere would leave the count at 1.
    GameAnalyticsIntegrationTest() { GameAnalyticsController::ResetForTests(); }
    ~GameAnalyticsIntegrationTest() override { GameAnalyticsController::ResetForTests(); }
    AnalyticsRecorder& sdk = Services::of(engine()).use<AnalyticsRecorder>();
};

TEST_F(GameAnalyticsIntegrationTest, StartsTheSdkEarlyAndLeavesTheLayersOwnStartToItsFirstEvent) {
    engine().createObject("Analytics").addComponent<GameAnalyticsIntegration>();
    EXPECT_EQ(sdk.initializeCalls(), 0);
    step();
    EXPECT_EQ(sdk.initializeCalls(), 1);
    GameAnalyticsController::LevelBasedProgressionRelated::LogLevelStartEvent(1);
    EXPECT_EQ(sdk.initializeCalls(), 2);  // the layer's one-time start, which also classifies the launch
    EXPECT_EQ(sdk.eventsBeforeInitialize(), 0);
}

}  // namespace
