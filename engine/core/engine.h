#pragma once
// The engine: one instance owns the scene, the clock, the log, the random
// source, the preference store, the resources and the engine systems (tweens,
// UI, physics, rendering, ...). Static facades (Time, Log, Random, Prefs,
// Resources, Scenes, Application) reach the current instance; exactly one
// engine exists at a time, and tests make a fresh one per test.
//
// The resource store and the scene loader come from engine/content, the
// preference store from engine/storage: libraries above this one, which add
// them to every engine they are linked into (see detail/engine_parts.h).
//
// One frame (step()) runs these phases, always in this order:
//   1. Input        input backends, then UI pointer dispatch
//   2. Start        start() of components enabled in an earlier frame
//   3. Update       update() of started components
//   4. Routines     routines whose wait has ended
//   5. Tweens       tweens and delayed calls
//   6. Timeline     timeline players and their signals
//   7. LateUpdate   lateUpdate() of started components
//   8. Physics      trigger contacts
//   9. Render       cameras and canvases draw
//  10. GUI          onGUI() of started components
//  11. EndOfFrame   delayed destructions that are due, then every destruction
//                   of this frame; a requested scene load; preferences written (when due)
// Objects created during a phase take part from the next frame on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/preference_backend.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

class PreferenceStore;
class ResourceStore;
class SceneLoader;
namespace detail {
class EnginePart;
class World;
class RoutineScheduler;
}  // namespace detail

enum class FramePhase : std::uint8_t {
    Input,
    Start,
    Update,
    Routines,
    Tweens,
    Timeline,
    LateUpdate,
    Physics,
    Render,
    GUI,
    EndOfFrame,
};

// A subsystem stepped by the frame loop in its phase. Systems of one phase
// run in ascending `order`.
class EngineSystem {
  public:
    EngineSystem(FramePhase phase, int order = 0) : phase_(phase), order_(order) {}
    virtual ~EngineSystem() = default;
    virtual void step() = 0;
    // Called when a scene is replaced, after the old objects are gone.
    virtual void onSceneChanged() {}
    // The platform paused or resumed the game (see Engine::setApplicationPaused).
    virtual void onApplicationPause(bool paused) { (void)paused; }
    FramePhase phase() const { return phase_; }
    int order() const { return order_; }

  private:
    FramePhase phase_;
    int order_;
};

struct ApplicationInfo {
    std::string identifier = "com.portlumen.story";
    std::string version = "1.0.0";
    std::string productName = "Port Lumen";
};

struct EngineConfig {
    std::unique_ptr<Clock> clock;  // default: fixed 60 Hz
    // Default: a file in the data folder when persistPreferences (written on
    // a thread of its own, so that no frame waits for the disk), else memory.
    std::unique_ptr<PreferenceBackend> preferences;
    bool persistPreferences = false;
    std::string contentDir;  // default: the source tree's content/
    // Where the game keeps its files (preferences, analytics). Default: the
    // user's data folder ($XDG_DATA_HOME or ~/.local/share, then the
    // application identifier). Tests give a temporary folder or leave it empty
    // with memory preferences.
    std::string dataDir;
    std::uint64_t randomSeed = 0x5eed;
    bool logToTerminal = true;
    // Assets decoded from unchanged files are shared with later engines of
    // the process (tests make one engine after another). A program with one
    // engine turns this off, so that a scene change can free what the new
    // scene does not use.
    bool shareAssetsAcrossEngines = true;
    std::shared_ptr<LogSink> extraLogSink;  // for example a recorder in tests
    // When empty, read from the build settings in content/ if present.
    ApplicationInfo application;
    bool readBuildSettings = true;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // Runs one frame.
    void step();
    void stepFrames(int frames);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void advance(double seconds);

    const TimeState& time() const { return time_; }
    void setTimeScale(double scale);
    Clock& clock() { return *clock_; }
    Logger& logger() { return logger_; }
    RandomSource& random() { return random_; }
    // Those of engine/storage and engine/content, which must be linked.
    PreferenceStore& preferences() {
        ENGINE_ASSERT(preferences_, "this program has no preference store: link pl::engine_storage");
        return *preferences_;
    }
    ResourceStore& resources() {
        ENGINE_ASSERT(resources_, "this program has no resource store: link pl::engine_content");
        return *resources_;
    }
    SceneLoader& scenes() {
        ENGINE_ASSERT(scenes_, "this program has no scene loader: link pl::engine_content");
        return *scenes_;
    }
    const ApplicationInfo& application() const { return application_; }
    const std::string& contentDir() const { return contentDir_; }
    // What was wrong with content/build.json when the engine started, or empty.
    const std::string& buildSettingsProblem() const { return buildSettingsProblem_; }
    // The user's data folder for this game; may not exist yet.
    const std::string& dataDir() const { return dataDir_; }
    bool inFrame() const { return inFrame_; }
    FramePhase phase() const { return phase_; }
    // Real seconds since the frame under way began (by the steady clock,
    // whatever the engine's clock): how much of a frame's budget is spent.
    double secondsIntoFrame() const;

    // A new, active object at the root, or under `parent`.
    SceneObject& createObject(std::string_view name, SceneObject* parent = nullptr);
    // Destroyed at the end of this frame, or once `delaySeconds` of scaled
    // time have passed. Children go with their parent; routines end.
    void destroy(SceneObject& object, float delaySeconds = 0);
    void destroy(Component& component, float delaySeconds = 0);
    // Kept when a scene is replaced (a root object; a child is moved to the root).
    void keepOnSceneChange(SceneObject& object);

    // The first object with this name that is active in the hierarchy,
    // searched depth-first from the roots. A name with '/' is a path.
    SceneObject* find(std::string_view name) const;
    // As find(), skipping objects whose destruction was already requested:
    // what is still meant to be there.
    SceneObject* findLiving(std::string_view name) const;
    // Every object with this tag that is active in the hierarchy.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    const std::vector<SceneObject*>& roots() const;
    std::size_t objectCount() const;

    template <class S>
    S& system();
    template <class S>
    S* findSystem() const;

    // Tells the systems that the scene was replaced.
    void notifySceneChanged();

    // The platform's state, as the window or the browser reports it; only
    // outside a frame. Paused: the game is out of sight (a minimised window)
    // and the program stops stepping it; the systems are told (sound goes
    // quiet) and, like a change of focus, every enabled component on an
    // active object hears it. On resume the clock skips the time spent
    // paused. Repeating the current state does nothing.
    void setApplicationPaused(bool paused);
    void setApplicationFocused(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }

    detail::World& world() { return *world_; }
    detail::RoutineScheduler& routines() { return *routines_; }

  private:
    void runPhase(FramePhase phase);
    void registerSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    EngineSystem* lookupSystem(std::type_index type) const;
    void forEachActiveObject(const std::function<bool(SceneObject&)>& visit) const;

    TimeState time_;
    std::unique_ptr<Clock> clock_;
    Logger logger_;
    RandomSource random_;
    ApplicationInfo application_;
    std::string contentDir_;
    std::string buildSettingsProblem_;
    std::string dataDir_;
    std::unique_ptr<detail::RoutineScheduler> routines_;
    std::unique_ptr<detail::World> world_;
    // The parts own these three; they go last, once the engine is no longer current.
    std::vector<std::unique_ptr<detail::EnginePart>> parts_;
    ResourceStore* resources_ = nullptr;
    SceneLoader* scenes_ = nullptr;
    PreferenceStore* preferences_ = nullptr;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemEntry> systems_;
    std::vector<EngineSystem*> byPhase_[static_cast<int>(FramePhase::EndOfFrame) + 1];
    void forEachLiveComponent(const std::function<void(Component&)>& call);

    bool inFrame_ = false;
    std::int64_t frameStartNs_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    FramePhase phase_ = FramePhase::EndOfFrame;
    Engine* previous_ = nullptr;
};

template <class S>
S& Engine::system() {
    if (auto* s = lookupSystem(typeid(S))) return *static_cast<S*>(s);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    registerSystem(typeid(S), std::move(owned));
    return ref;
}

template <class S>
S* Engine::findSystem() const {
    return static_cast<S*>(lookupSystem(typeid(S)));
}

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachActiveObject([&](SceneObject& o) {
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* r : roots()) {
        auto more = r->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// The application's identifier and version, from the build settings.
class Application {
  public:
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& productName();
    // The user's data folder for this game.
    static const std::string& dataPath();
};

}  // namespace engine
