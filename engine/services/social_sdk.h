#pragma once
// The social SDK: initialisation, which completes on the SDK's own thread,
// and app activation.
//
// The completion callback runs on a thread other than the main thread, once
// per initialize() call, whether initialisation worked or not (ask
// isInitialized() inside it). Where threads are not available it runs on the
// main thread instead, at the end of a later frame; code that hands its work
// to the main thread is right in both cases. It must not touch scene objects or the engine
// beyond the log: hand the rest to the main thread, for example by storing a
// callback that a component runs in its next update. A callback that has not
// started when the SDK is shut down (at engine exit, or when the service is
// replaced) is dropped; one that has started is waited for. A
// MainThreadSlot (main_thread_slot.h) is the hand-off to the main thread.

#include <functional>

namespace engine {

class SocialSdk {
  public:
    using Completion = std::function<void()>;
    virtual ~SocialSdk() = default;
    // Thread-safe.
    virtual bool isInitialized() const = 0;
    // Main thread. Calling it again after success is harmless: the callback
    // still arrives, on the SDK's thread.
    virtual void initialize(Completion onInitialized) = 0;
    // Tells the SDK the app came to the foreground. Thread-safe, so that a
    // completion callback may signal it.
    virtual void activateApp() = 0;
    // Main thread, once per frame (at its end): an implementation that cannot
    // start threads finishes its initialisations here instead.
    virtual void poll() {}
};

}  // namespace engine
