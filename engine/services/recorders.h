#pragma once
// Recorders: stand-ins for each service that keep what the game asked for,
// so that tests (and the trace writer) can compare it with what they expect.
// A recorder can pass each call on to another implementation as well.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/services/reachability.h"
#include "engine/services/social_sdk.h"

namespace engine {

class HapticsRecorder final : public Haptics {
  public:
    explicit HapticsRecorder(std::unique_ptr<Haptics> next = nullptr) : next_(std::move(next)) {}
    void play(const HapticRequest& request) override;

    const std::vector<HapticRequest>& requests() const { return requests_; }
    // The kinds asked for, in order.
    std::vector<HapticKind> kinds() const;
    void clear() { requests_.clear(); }

  private:
    std::unique_ptr<Haptics> next_;
    std::vector<HapticRequest> requests_;
};

// Keeps every checked event, whether or not initialize() has run.
class AnalyticsRecorder final : public AnalyticsSdk {
  public:
    explicit AnalyticsRecorder(std::unique_ptr<AnalyticsSdk> next = nullptr) : next_(std::move(next)) {}
    void initialize() override;
    bool isInitialized() const override { return initializeCalls_ > 0; }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // AnalyticsEvent::text() of each event, in order.
    std::vector<std::string> texts() const;
    int initializeCalls() const { return initializeCalls_; }
    // Events that arrived before the first initialize().
    int eventsBeforeInitialize() const { return beforeInitialize_; }
    void clear() { events_.clear(); }

  protected:
    void submit(const AnalyticsEvent& event) override;

  private:
    std::unique_ptr<AnalyticsSdk> next_;
    std::vector<AnalyticsEvent> events_;
    int initializeCalls_ = 0;
    int beforeInitialize_ = 0;
};

// Holds initialisation open until the test finishes it, which runs the
// callbacks on a worker thread and waits for them: off the main thread, as
// with the real SDK, yet at a moment the test chooses.
class SocialSdkRecorder final : public SocialSdk {
  public:
    bool isInitialized() const override { return initialized_; }
    void initialize(Completion onInitialized) override;
    void activateApp() override { ++activations_; }

    // Ends every pending initialisation: on success the SDK is initialised
    // before the callbacks run. Returns the number of callbacks run.
    int finishInitialization(bool success = true);
    // An SDK that was initialised before the game started.
    void setInitialized(bool initialized) { initialized_ = initialized; }
    int initializeCalls() const { return initializeCalls_; }
    int pendingCallbacks() const { return static_cast<int>(pending_.size()); }
    int activations() const { return activations_; }

  private:
    std::atomic<bool> initialized_ = false;
    std::vector<Completion> pending_;
    int initializeCalls_ = 0;
    std::atomic<int> activations_ = 0;
};

class ReachabilityRecorder final : public Reachability {
  public:
    explicit ReachabilityRecorder(NetworkReachability answer = NetworkReachability::ReachableViaLocalAreaNetwork)
        : answer_(answer) {}
    NetworkReachability internetReachability() override {
        ++queries_;
        return answer_;
    }
    void setAnswer(NetworkReachability answer) { answer_ = answer; }
    int queries() const { return queries_; }

  private:
    NetworkReachability answer_;
    int queries_ = 0;
};

}  // namespace engine
