#pragma once
// The platform services of one engine: haptics, the analytics SDK, the
// social SDK and internet reachability. Each is a small interface; an engine
// starts with the local implementations (see each backend's header), a
// platform gives the ones it has (Platform::attach), and a test or the
// program swaps any of them:
//
//     auto& services = engine::Services::of(engine);   // or Services::current()
//     services.haptics().play({engine::HapticKind::Success});
//     auto& recorded = services.use<engine::HapticsRecorder>();
//
// Services::setDefaultSetup() picks the implementations for every engine made
// afterwards: the program calls it before it makes its engine, a test main
// can make every engine start with recorders.
//
// The application identifier and version are the engine's (Application).

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/services/reachability.h"
#include "engine/services/social_sdk.h"

namespace engine {

class HapticsRecorder;
class AnalyticsRecorder;
class SocialSdkRecorder;
class ReachabilityRecorder;

class Services final : public EngineSystem {
  public:
    // Made by Engine::system<Services>() on first use, with the local
    // implementations, then the default setup.
    explicit Services(Engine& engine);
    ~Services() override;

    static Services& of(Engine& engine) { return engine.system<Services>(); }
    // The services of the current engine.
    static Services& current();

    Haptics& haptics() { return *haptics_; }
    AnalyticsSdk& analytics() { return *analytics_; }
    SocialSdk& social() { return *social_; }
    Reachability& reachability() { return *reachability_; }

    // Replaces the service that T implements and returns the new one. The old
    // one is destroyed here (a social SDK waits for its running callback).
    template <class T>
    T& use(std::unique_ptr<T> service);
    template <class T, class... Args>
    T& use(Args&&... args) {
        return use(std::make_unique<T>(std::forward<Args>(args)...));
    }

    struct Recorders {
        HapticsRecorder& haptics;
        AnalyticsRecorder& analytics;
        SocialSdkRecorder& social;
        ReachabilityRecorder& reachability;
    };
    // Every service replaced by its recorder.
    Recorders useRecorders();

    // The local implementations for `engine`: haptics that drop requests, the
    // analytics file in the user's data folder, the local social SDK and the
    // system's reachability.
    void useLocal(Engine& engine);

    using Setup = std::function<void(Services&)>;
    // Runs on the services of each engine made from now on, after the local
    // implementations are in place; it is given the services being made and
    // must not ask for Services::current(). Empty: keep the local ones.
    static void setDefaultSetup(Setup setup);

    // End of frame: lets the social SDK finish work it could not hand to a thread.
    void step() override { social_->poll(); }

  private:
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<Reachability> reachability_;
};

template <class T>
T& Services::use(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<Haptics, T> || std::is_base_of_v<AnalyticsSdk, T> ||
                      std::is_base_of_v<SocialSdk, T> || std::is_base_of_v<Reachability, T>,
                  "use<T>() takes an implementation of Haptics, AnalyticsSdk, SocialSdk or Reachability");
    ENGINE_ASSERT(service != nullptr, "Services::use() needs a service; pass an implementation, not null");
    T& ref = *service;
    if constexpr (std::is_base_of_v<Haptics, T>)
        haptics_ = std::move(service);
    else if constexpr (std::is_base_of_v<AnalyticsSdk, T>)
        analytics_ = std::move(service);
    else if constexpr (std::is_base_of_v<SocialSdk, T>)
        social_ = std::move(service);
    else
        reachability_ = std::move(service);
    return ref;
}

}  // namespace engine
