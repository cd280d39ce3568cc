/*
 * Fixes when, and on which thread, a social SDK calls back after initialize(): on another thread
 * by default, at the end of a later frame when threads are turned off, and on the test's command
 * with the recorder. Results cross threads through a promise or an atomic, or are read after a
 * call that waits for the callbacks. Further tests cover what happens to a callback when its SDK
 * is destroyed: a waiting one is dropped, a running one is waited for.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "engine/services/social_sdk_local.h"
#include "tests/support/engine_test.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// What the completion callback saw, from its own thread.
struct Arrival {
    std::thread::id thread;
    bool initialized;
};

// A completion that reports where it ran and what the SDK said there.
SocialSdk::Completion reportTo(std::promise<Arrival>& promise, const SocialSdk& sdk) {
    // Both captures are references, so the promise and the SDK must outlive the callback. A
    // promise takes one value; setting a second would throw, which is why a retry uses a new
    // promise.
    return [&promise, &sdk] { promise.set_value({std::this_thread::get_id(), sdk.isInitialized()}); };
}

// Call it once per promise, because get_future() throws the second time. The timeout turns a lost
// callback into a failed test instead of a hang, and the empty Arrival returned then holds the id
// of no thread.
Arrival await(std::promise<Arrival>& promise) {
    auto future = promise.get_future();
    if (future.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "the completion callback never arrived";
        return {};
    }
    return future.get();
}

using SocialSdkTest = testsupport::EngineTest;

TEST_F(SocialSdkTest, InitialisationCompletesOnAnotherThread) {
    LocalSocialSdk sdk;
    EXPECT_FALSE(sdk.isInitialized());
    std::promise<Arrival> arrived;
    sdk.initialize(reportTo(arrived, sdk));
    Arrival a = await(arrived);
    EXPECT_NE(a.thread, std::this_thread::get_id());
    EXPECT_TRUE(a.initialized) << "the SDK is initialised by the time its callback runs";
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(SocialSdkTest, FailingInitialisationStillCallsBackAndStaysUninitialised) {
    LocalSocialSdk sdk(LocalSocialSdk::Options{.failInitialization = true});
    std::promise<Arrival> arrived;
    sdk.initialize(reportTo(arrived, sdk));
    Arrival a = await(arrived);
    EXPECT_NE(a.thread, std::this_thread::get_id());
    EXPECT_FALSE(a.initialized);
    // Lets the callback finish before the state is read again and the retry begins.
    sdk.waitForCallbacks();
    EXPECT_FALSE(sdk.isInitialized());

    // The option is changed on the same object, so a failure must leave it able to initialise
    // later.
    sdk.setFailInitialization(false);  // a retry can then succeed
    std::promise<Arrival> again;
    sdk.initialize(reportTo(again, sdk));
    EXPECT_TRUE(await(again).initialized);
}

TEST_F(SocialSdkTest, SecondInitialiseAfterSuccessCallsBackAgain) {
    LocalSocialSdk sdk;
    // Atomic because the increments happen on the SDK's thread while this one reads.
    std::atomic<int> calls = 0;
    sdk.initialize([&] { ++calls; });
    sdk.waitForCallbacks();
    sdk.initialize([&] { ++calls; });
    sdk.waitForCallbacks();
    EXPECT_EQ(calls.load(), 2);
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(SocialSdkTest, CallbackMayStartAnotherInitialisation) {
    // Declared outside the block so that it outlives the SDK, whose destructor may still be
    // dealing with callbacks that refer to it.
    std::atomic<int> calls = 0;
    {
        LocalSocialSdk sdk;
        sdk.initialize([&] {
            ++calls;
            // Starts a new initialisation from inside a callback. This would deadlock if the SDK
            // held a lock on its own state while calling back.
            sdk.initialize([&] { ++calls; });
        });
        // Must also cover the callback that was requested while the first one ran, otherwise the
        // count could still be 1.
        sdk.waitForCallbacks();
        EXPECT_EQ(calls.load(), 2);
    }
}

TEST_F(SocialSdkTest, ShutdownDropsACallbackThatHasNotStarted) {
    std::atomic<bool> ran = false;
    {
        // With an hour's delay the callback is certain to be waiting when the block ends, so the
        // destructor has to cut the wait short.
        LocalSocialSdk sdk(LocalSocialSdk::Options{.delay = 1h});
        sdk.initialize([&] { ran = true; });
    }  // must not wait an hour
    EXPECT_FALSE(ran.load());
}

// The loop on started makes sure the callback is running before the engine goes. Without it the
// callback might not have begun, and would be dropped as in the test above.
TEST_F(SocialSdkTest, EngineExitWaitsForACallbackThatIsRunning) {
    std::atomic<bool> started = false, finished = false;
    auto& sdk = Services::current().use<LocalSocialSdk>();
    sdk.initialize([&] {
        started = true;
        std::this_thread::sleep_for(50ms);
        Log::info("social callback done");  // the engine's log still works here
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // Destroys the engine and the SDK it owns. The callback sleeps for 50 ms before it logs, so
    // finished is true afterwards only if destruction waited, with the log still usable in the
    // meantime.
    engine_.reset();
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(log().count("social callback done"), 1);
}

TEST_F(SocialSdkTest, WithoutThreadsInitialisationCompletesAtTheEndOfALaterFrame) {
    // Installed as the engine's service, because without a thread it is the engine's frames that
    // deliver the callback.
    auto& sdk = Services::current().use<LocalSocialSdk>(LocalSocialSdk::Options{.useThreads = false});
    // A plain vector is enough here, since the callback runs on the thread that calls step(). The
    // single entry 1 means it came in the first frame and did not repeat.
    std::vector<std::uint64_t> calledInFrame;
    std::thread::id where;
    Services::current().social().initialize([&] {
        calledInFrame.push_back(frame());
        where = std::this_thread::get_id();
    });
    EXPECT_TRUE(calledInFrame.empty()) << "never inside initialize()";
    EXPECT_FALSE(sdk.isInitialized());
    step();
    EXPECT_EQ(calledInFrame, std::vector<std::uint64_t>{1});
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(sdk.isInitialized());
    step(2);
    EXPECT_EQ(calledInFrame.size(), 1u);
}

TEST_F(SocialSdkTest, ActivationsAreCounted) {
    LocalSocialSdk sdk;
    sdk.activateApp();
    sdk.activateApp();
    EXPECT_EQ(sdk.activationCount(), 2);
}

TEST_F(SocialSdkTest, RecorderHoldsInitialisationUntilFinishedOffTheMainThread) {
    auto& sdk = Services::of(engine()).use<SocialSdkRecorder>();
    std::thread::id where;
    bool initializedThere = false;
    Services::current().social().initialize([&] {
        where = std::this_thread::get_id();
        initializedThere = sdk.isInitialized();
    });
    EXPECT_EQ(sdk.pendingCallbacks(), 1);
    step(3);
    EXPECT_EQ(where, std::thread::id{}) << "nothing arrives until the test says so";
    // Returns how many callbacks it ran, and returns after they have finished. That is why the
    // plain variables can be read on the next line without further waiting.
    EXPECT_EQ(sdk.finishInitialization(true), 1);
    EXPECT_NE(where, std::thread::id{});
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(initializedThere);
    EXPECT_EQ(sdk.pendingCallbacks(), 0);

    // A recorder also works without an engine. A failed initialisation still calls back, so
    // callers have to look at isInitialized() and not take the call as success.
    SocialSdkRecorder failing;
    bool called = false;
    failing.initialize([&] { called = true; });
    EXPECT_EQ(failing.finishInitialization(false), 1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(failing.isInitialized());
}

}  // namespace
