/*
 * Simulates an SDK whose initialisation finishes later: initialize() starts a worker that waits
 * out the delay, records success and calls back, or queues the work for poll() when no thread is
 * to be had. mutex_ guards both lists, the options and the stop flag. It is not held while a
 * callback runs, since a callback may call initialize(), which locks it.
 */
#include "engine/services/social_sdk_local.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

LocalSocialSdk::LocalSocialSdk(Options options) : options_(options) {}

LocalSocialSdk::~LocalSocialSdk() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot miss the wake-up between testing stopping_ and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    waitForCallbacks();
}

void LocalSocialSdk::setFailInitialization(bool fail) {
    std::lock_guard lock(mutex_);
    options_.failInitialization = fail;
}

void LocalSocialSdk::initialize(Completion onInitialized) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (options_.useThreads) {
        try {
            // The callback is copied, not moved, because the fallback below still needs it if the
            // thread cannot start.
            workers_.emplace_back(&LocalSocialSdk::work, this, onInitialized, options_.failInitialization,
                                  options_.delay);
            return;
        } catch (const std::system_error& e) {
            if (!toldNoThreads_)
                Log::warning(std::string("Social SDK: no worker thread could be started (") + e.what() +
                             "); initialisation completes on the main thread at the end of the frame.");
            toldNoThreads_ = true;
        }
    }
    deferred_.push_back({std::move(onInitialized), options_.failInitialization});
}

void LocalSocialSdk::poll() {
    std::vector<Deferred> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(deferred_);
        for (const Deferred& d : due)
            if (!d.fail) initialized_ = true;
    }
    for (Deferred& d : due)
        if (d.onInitialized) d.onInitialized();
}

void LocalSocialSdk::work(Completion onInitialized, bool fail, std::chrono::milliseconds delay) {
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, delay, [this] { return stopping_; });
        if (stopping_) return;  // shutting down: the callback's world is going away
        // A failure leaves an earlier success standing, as a real SDK would.
        if (!fail) initialized_ = true;
    }
    if (onInitialized) onInitialized();
}

void LocalSocialSdk::activateApp() {
    ++activations_;
}

void LocalSocialSdk::waitForCallbacks() {
    // A callback may call initialize() again: repeat until no worker is left.
    for (;;) {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(workers_);
        }
        if (running.empty()) return;
        // Joined without the lock, as a worker must take mutex_ to finish its wait.
        for (std::thread& t : running) t.join();
    }
}

}  // namespace engine
