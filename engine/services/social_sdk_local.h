#pragma once
// The local social SDK: there is no network service behind it, so
// initialisation always succeeds (unless told to fail), after an optional
// delay, on a worker thread of its own. The threads are joined when the SDK
// is destroyed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/services/social_sdk.h"

namespace engine {

class LocalSocialSdk final : public SocialSdk {
  public:
    struct Options {
        // Initialisation reports failure: the callback arrives and
        // isInitialized() stays false.
        bool failInitialization = false;
        // How long initialisation takes on the worker thread.
        std::chrono::milliseconds delay{0};
        // Without threads (a browser build without them, or when the system
        // refuses a new one) initialisation completes in the next poll(), on
        // the main thread, without the delay.
        bool useThreads = true;
    };
    LocalSocialSdk() : LocalSocialSdk(Options{}) {}
    explicit LocalSocialSdk(Options options);
    ~LocalSocialSdk() override;
    LocalSocialSdk(const LocalSocialSdk&) = delete;
    LocalSocialSdk& operator=(const LocalSocialSdk&) = delete;

    bool isInitialized() const override { return initialized_.load(); }
    void initialize(Completion onInitialized) override;
    void activateApp() override;
    void poll() override;

    // Applies to initialize() calls made afterwards.
    void setFailInitialization(bool fail);
    int activationCount() const { return activations_; }
    // Blocks until every callback so far has run (or was dropped). For tests
    // and tools; the game never waits.
    void waitForCallbacks();

  private:
    void work(Completion onInitialized, bool fail, std::chrono::milliseconds delay);
    struct Deferred {
        Completion onInitialized;
        bool fail;
    };

    Options options_;
    std::atomic<bool> initialized_ = false;
    std::atomic<int> activations_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::vector<Deferred> deferred_;  // main thread only
    bool toldNoThreads_ = false;
};

}  // namespace engine
