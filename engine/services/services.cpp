/*
 * Builds and owns the set of services for one engine. Construction installs the local
 * implementations first and then runs the default setup, so a setup may replace just some of them.
 * The default setup is shared by all engines and guarded by a mutex, while the services belong to
 * their own engine.
 */
#include "engine/services/services.h"

#include <mutex>

#include "engine/services/analytics_file.h"
#include "engine/services/reachability_system.h"
#include "engine/services/recorders.h"
#include "engine/services/social_sdk_local.h"

namespace engine {
namespace {

std::mutex g_setupMutex;
Services::Setup g_defaultSetup;

}  // namespace

Services::Services(Engine& engine) : EngineSystem(FramePhase::EndOfFrame, 1000) {
    useLocal(engine);
    Setup setup;
    {
        // The setup is copied under the lock and run after its release, so that a setup may itself
        // call setDefaultSetup() without deadlock.
        std::lock_guard lock(g_setupMutex);
        setup = g_defaultSetup;
    }
    if (setup) setup(*this);
}

// The social SDK goes first: its worker threads are joined before anything
// their callbacks might log through is gone.
Services::~Services() {
    social_.reset();
}

Services& Services::current() {
    return of(Engine::current());
}

void Services::useLocal(Engine& engine) {
    haptics_ = makeLocalHaptics();
    analytics_ =
        std::make_unique<FileAnalyticsSdk>(engine.dataDir() + "/" + FileAnalyticsSdk::kFileName, engine.application());
    social_ = std::make_unique<LocalSocialSdk>();
    reachability_ = std::make_unique<SystemReachability>();
}

Services::Recorders Services::useRecorders() {
    return {use<HapticsRecorder>(), use<AnalyticsRecorder>(), use<SocialSdkRecorder>(), use<ReachabilityRecorder>()};
}

void Services::setDefaultSetup(Setup setup) {
    std::lock_guard lock(g_setupMutex);
    g_defaultSetup = std::move(setup);
}

}  // namespace engine
