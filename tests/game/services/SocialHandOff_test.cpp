// The social SDK calls back on a thread of its own; the consent manager
// only stores the ready signal there, and its next update raises the event
// on the main thread. Run under the thread sanitizer as well: a slot that
// is not safe between threads shows up there.

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "game/services/AppTrackingTransparencyManagerWithFacebook.h"
#include "tests/support/engine_test.h"

using namespace engine;
using Social = AppTrackingTransparencyManagerWithFacebook;

namespace {

class SocialHandOffTest : public testsupport::EngineTest {
  protected:
    Social& addManager() {
        auto* m = engine().createObject("Consent").addComponent<Social>();
        m->onGameReadyToInit.add([this] {
            raisedOn.push_back(std::this_thread::get_id());
            raisedAtFrame = frame();
        });
        return *m;
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> raisedOn;
    std::uint64_t raisedAtFrame = 0;
};

TEST_F(SocialHandOffTest, TheCallbackOnTheSdksThreadOnlyStoresTheSignal) {
    auto& sdk = Services::of(engine()).use<SocialSdkRecorder>();
    Social& m = addManager();
    step(2);
    sdk.finishInitialization(true);  // the callback ran on a worker thread, and is over
    EXPECT_TRUE(raisedOn.empty());
    EXPECT_TRUE(m.functionMustCallFromMainThread->pending());
    step();
    EXPECT_THAT(raisedOn, testing::ElementsAre(mainThread));
    EXPECT_EQ(raisedAtFrame, 3u);
    EXPECT_FALSE(m.functionMustCallFromMainThread->pending());
    step(3);
    EXPECT_EQ(raisedOn.size(), 1u);
}

TEST_F(SocialHandOffTest, AnSdkThatFinishesWhileFramesRunHandsOverOnce) {
    LocalSocialSdk::Options options;
    options.delay = std::chrono::milliseconds(15);
    auto& sdk = Services::of(engine()).use<LocalSocialSdk>(options);
    addManager();
    // Frames run on the main thread while the SDK's thread finishes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (raisedOn.empty() && std::chrono::steady_clock::now() < giveUp) {
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    sdk.waitForCallbacks();
    step(3);
    EXPECT_THAT(raisedOn, testing::ElementsAre(mainThread));
    EXPECT_EQ(sdk.activationCount(), 1);
    EXPECT_TRUE(sdk.isInitialized());
}

}  // namespace
