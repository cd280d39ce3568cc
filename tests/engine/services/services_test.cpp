/*
 * Checks which implementation answers behind each service of an engine and the two ways of
 * changing that. A new engine starts on the local implementations; useRecorders() swaps them in
 * the running engine, while setDefaultSetup() stores a function that is run for engines made
 * later. Because that function outlives any single engine, the fixture has to clear it after a
 * test. Implementations are told apart by dynamic_cast on an address, which gives null for another
 * type.
 */
#include <gmock/gmock.h>

#include "engine/services/analytics_file.h"
#include "engine/services/reachability_system.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class ServicesTest : public testsupport::EngineTest {
  protected:
    // Runs even when a test stops half way, so a setup given there cannot reach the engines of
    // later tests.
    ~ServicesTest() override { Services::setDefaultSetup({}); }
};

TEST_F(ServicesTest, AnEngineStartsWithTheLocalImplementations) {
    Services& services = Services::current();
    EXPECT_EQ(&services, &engine().system<Services>());
    EXPECT_NE(dynamic_cast<FileAnalyticsSdk*>(&services.analytics()), nullptr);
    EXPECT_NE(dynamic_cast<LocalSocialSdk*>(&services.social()), nullptr);
    EXPECT_NE(dynamic_cast<SystemReachability*>(&services.reachability()), nullptr);
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&services.haptics()), nullptr);
    EXPECT_EQ(dynamic_cast<FileAnalyticsSdk&>(services.analytics()).file(), engine().dataDir() + "/analytics.jsonl");
}

TEST_F(ServicesTest, RecordersReplaceEveryServiceOfThisEngineOnly) {
    auto recorders = Services::current().useRecorders();
    Services::current().haptics().play({HapticKind::Failure});
    Services::current().analytics().designEvent("x");
    EXPECT_EQ(recorders.haptics.kinds(), std::vector<HapticKind>{HapticKind::Failure});
    EXPECT_EQ(recorders.analytics.events().size(), 1u);
    // Equal addresses show that the recorders handed back are the very objects in service, not
    // copies.
    EXPECT_EQ(&recorders.social, &Services::current().social());
    EXPECT_EQ(&recorders.reachability, &Services::current().reachability());

    restartEngine(testsupport::testConfig(log_));
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&Services::current().haptics()), nullptr) << "a new engine starts afresh";
}

TEST_F(ServicesTest, DefaultSetupAppliesToEnginesMadeAfterwards) {
    Services& before = Services::current();
    int runs = 0;
    // The function holds runs by reference, so it must be cleared before that local goes out of
    // scope.
    Services::setDefaultSetup([&](Services& s) {
        ++runs;
        s.use<HapticsRecorder>();
        s.use<ReachabilityRecorder>(NetworkReachability::NotReachable);
    });
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&before.haptics()), nullptr) << "made before the setup was given";
    restartEngine(testsupport::testConfig(log_));
    EXPECT_NE(dynamic_cast<HapticsRecorder*>(&Services::current().haptics()), nullptr);
    EXPECT_EQ(Services::current().reachability().internetReachability(), NetworkReachability::NotReachable);
    EXPECT_NE(dynamic_cast<FileAnalyticsSdk*>(&Services::current().analytics()), nullptr)
        << "services the setup leaves alone stay local";
    // One restart happened while the setup was in place; the engine made before it did not count.
    EXPECT_EQ(runs, 1);
    Services::setDefaultSetup({});
    restartEngine(testsupport::testConfig(log_));
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&Services::current().haptics()), nullptr);
}

TEST_F(ServicesTest, UsingNullIsAProgrammingError) {
    EXPECT_THROW(Services::current().use(std::unique_ptr<HapticsRecorder>()), testsupport::AssertionFailed);
}

}  // namespace
