/*
 * Drives the one current engine: it builds the services, runs frames phase by phase and answers
 * the static facades. Parts register a maker with a rank, and the constructor turns those makers
 * into parts once the scheduler and the world exist. step() takes one delta from the clock,
 * updates the shared TimeState and then runs the phases, where the world or the routine scheduler
 * does its share before the registered systems. Lookups walk the world's object tree, while Time
 * and Application read through the current engine, so they need one to exist.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/detail/engine_parts.h"
#include "engine/core/detail/routine_scheduler.h"
#include "engine/core/detail/world.h"

namespace engine {

namespace {
// Set and cleared only by the engine's constructor and destructor.
Engine* g_current = nullptr;

struct PartMaker {
    int rank;
    detail::EnginePartMaker make;
};
// A function-local static is built on the first call, so a registration made during static
// initialisation finds a ready vector whatever the order of the source files.
std::vector<PartMaker>& partMakers() {
    static std::vector<PartMaker> makers;
    return makers;
}
}  // namespace

// Keeps the makers in ascending rank, and equal ranks in order of registration: with ranks 10 and
// 20 present, another 10 goes between them. The constant result lets a call initialise a variable.
bool detail::addEnginePart(int rank, EnginePartMaker make) {
    auto& makers = partMakers();
    auto at =
        std::upper_bound(makers.begin(), makers.end(), rank, [](int r, const PartMaker& m) { return r < m.rank; });
    makers.insert(at, {rank, make});
    return true;
}

void detail::makeEngineParts(EngineSetup& setup, std::vector<std::unique_ptr<EnginePart>>& out) {
    for (const PartMaker& m : partMakers()) out.push_back(m.make(setup));
}

WallClock::WallClock(double maxDelta) : maxDelta_(maxDelta) {
    startNs_ = lastNs_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

// The part of a gap above maxDelta_ is dropped, not carried over, because lastNs_ has already
// moved to now. With a maximum of 0.1, a stall of 2.5 s yields 0.1 and the next tick starts
// afresh.
double WallClock::tick() {
    std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    double dt = static_cast<double>(now - lastNs_) * 1e-9;
    lastNs_ = now;
    return std::clamp(dt, 0.0, maxDelta_);
}

// Moves only lastNs_, so the next tick() leaves out the pause, while realtimeSinceStart() still
// counts it.
void WallClock::resume() {
    lastNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
}

double WallClock::realtimeSinceStart() const {
    std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(now - startNs_) * 1e-9;
}

// The application info is moved out of `config` here, so the parts made below must take it from
// application_, which is handed to them separately.
Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<FixedClock>()),
      random_(config.randomSeed),
      application_(std::move(config.application)) {
    ENGINE_ASSERT(!g_current, "only one engine may exist at a time; destroy the other first");
    // Set before the parts are made, so that code they run can already reach Engine::current().
    g_current = this;
    if (config.logToTerminal) logger_.addSink(std::make_shared<TerminalLogSink>());
    if (config.extraLogSink) logger_.addSink(config.extraLogSink);
    routines_ = std::make_unique<detail::RoutineScheduler>(time_);
    world_ = std::make_unique<detail::World>(*this);
    dataDir_ = config.dataDir;
    detail::EngineSetup setup{*this,    config,     application_, contentDir_, buildSettingsProblem_,
                              dataDir_, resources_, scenes_,      preferences_};
    detail::makeEngineParts(setup, parts_);
}

Engine::~Engine() {
    // Objects go first, with their hooks, while every service still works.
    world_->shutdown();
    // Freed only after shutdown() has returned, since the hooks it runs may still call the engine,
    // which goes through world_.
    world_.reset();
    // byPhase_ holds plain pointers into systems_, so both are emptied together and no phase may
    // run after this.
    systems_.clear();
    for (auto& list : byPhase_) list.clear();
    routines_.reset();
    // The parts hear of the shutdown while all of them still exist and the engine is still
    // current. Afterwards they are freed from the back, so a part of higher rank goes before those
    // it was built after.
    for (auto& part : parts_) part->onShutdown();
    g_current = nullptr;
    while (!parts_.empty()) parts_.pop_back();
}

Engine& Engine::current() {
    ENGINE_ASSERT(g_current, "no engine is running; make an engine::Engine first");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

void Engine::setTimeScale(double scale) {
    // The second test catches NaN, which compares false with everything and would pass `scale <
    // 0`.
    if (scale < 0 || !(scale == scale)) {
        Log::error("The time scale must be 0 or more; " + std::to_string(scale) + " was ignored.");
        return;
    }
    time_.timeScale = scale;
}

void Engine::registerSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    systems_.push_back({type, std::move(system)});
    auto& list = byPhase_[static_cast<int>(raw->phase())];
    // upper_bound puts a system after those of equal order, so ties step in the order they were
    // created.
    list.insert(std::upper_bound(list.begin(), list.end(), raw,
                                 [](const EngineSystem* a, const EngineSystem* b) { return a->order() < b->order(); }),
                raw);
}

// Matches the exact type it was registered under; asking for a base class finds nothing.
EngineSystem* Engine::lookupSystem(std::type_index type) const {
    for (const auto& e : systems_)
        if (e.type == type) return e.system.get();
    return nullptr;
}

void Engine::notifySceneChanged() {
    for (auto& e : systems_) e.system->onSceneChanged();
    for (auto& part : parts_) part->onSceneChanged();
}

void Engine::forEachLiveComponent(const std::function<void(Component&)>& call) {
    // Gathered first: a hook may create, destroy or deactivate objects.
    std::vector<Handle<Component>> live;
    forEachActiveObject([&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled()) live.emplace_back(c.get());
        return true;
    });
    // Checked again just before each call: if the first component's hook disables the second, the
    // second is skipped. Components added by a hook are not in the list and hear nothing.
    for (const Handle<Component>& c : live)
        if (c && c->isActiveAndEnabled()) call(*c);
}

void Engine::setApplicationPaused(bool paused) {
    ENGINE_ASSERT(!inFrame_, "setApplicationPaused() is for the program, between frames");
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) clock_->resume();
    // By index, because a system created by one of these calls grows systems_ and would invalidate
    // iterators.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->onApplicationPause(paused);
    forEachLiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
    for (auto& part : parts_) part->onApplicationPause(paused);
}

void Engine::setApplicationFocused(bool focused) {
    ENGINE_ASSERT(!inFrame_, "setApplicationFocused() is for the program, between frames");
    if (focused == focused_) return;
    focused_ = focused;
    forEachLiveComponent([focused](Component& c) { c.onApplicationFocus(focused); });
}

// Phases without a case here have no built-in work and only step their systems.
void Engine::runPhase(FramePhase phase) {
    phase_ = phase;
    switch (phase) {
        case FramePhase::Start:
            world_->runStart();
            break;
        case FramePhase::Update:
            world_->runUpdate();
            break;
        case FramePhase::Routines:
            routines_->runPhase();
            break;
        case FramePhase::LateUpdate:
            world_->runLateUpdate();
            break;
        case FramePhase::GUI:
            world_->runGUI();
            break;
        default:
            break;
    }
    // Index loop: a system may create another system while it steps.
    auto& list = byPhase_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->step();
    // Comes after the systems of this phase, so what they destroy is still freed in this frame.
    if (phase == FramePhase::EndOfFrame) {
        world_->endOfFrame();
        for (auto& part : parts_) part->endOfFrame();
    }
}

void Engine::step() {
    ENGINE_ASSERT(!inFrame_, "step() was called from inside a frame");
    inFrame_ = true;
    frameStartNs_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    double dt = clock_->tick();
    time_.unscaledDeltaTime = dt;
    // Worked out once a frame, so a time scale set by a hook takes effect in the next one. At
    // scale 0.5 a tick of 0.02 s gives a deltaTime of 0.01 and leaves the unscaled time at 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;
    // Relies on the enumerators being consecutive from 0 with EndOfFrame last; the size of
    // byPhase_ does too.
    for (int p = 0; p <= static_cast<int>(FramePhase::EndOfFrame); ++p) runPhase(static_cast<FramePhase>(p));
    inFrame_ = false;
}

// Between frames this goes on counting from the start of the last one.
double Engine::secondsIntoFrame() const {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(now - frameStartNs_) / 1e9;
}

void Engine::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void Engine::advance(double seconds) {
    // Whole frames only, so it may overshoot: with ticks of 0.25 s, advance(0.6) runs three and
    // ends at 0.75. The small tolerance below keeps rounding in the summed ticks from costing an
    // extra frame.
    double target = time_.unscaledTime + seconds;
    while (time_.unscaledTime < target - 1e-9) step();
}

SceneObject& Engine::createObject(std::string_view name, SceneObject* parent) {
    return world_->create(name, parent, true);
}

void Engine::destroy(SceneObject& object, float delaySeconds) {
    world_->requestDestroy(object, static_cast<double>(delaySeconds));
}
void Engine::destroy(Component& component, float delaySeconds) {
    world_->requestDestroy(component, static_cast<double>(delaySeconds));
}

void Engine::keepOnSceneChange(SceneObject& object) {
    // Only roots are looked at when a scene is replaced, so a child has to leave its parent first;
    // `true` keeps its world position.
    if (object.parent()) object.setParent(nullptr, true);
    object.survivesSceneChange_ = true;
}

void Engine::forEachActiveObject(const std::function<bool(SceneObject&)>& visit) const {
    // Depth-first from the roots; `visit` returns false to stop.
    auto walk = [&](SceneObject& o, auto& self) -> bool {
        // An inactive object hides its whole subtree, but returning true lets the walk go on with
        // its siblings.
        if (!o.activeInHierarchy()) return true;
        if (!visit(o)) return false;
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (!self(*o.child(i), self)) return false;
        return true;
    };
    for (SceneObject* r : world_->roots())
        if (!walk(*r, walk)) return;
}

SceneObject* Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name.front() == '/' ? name.substr(1) : name;
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (SceneObject* r : world_->roots()) {
            if (r->name() != rootName || !r->activeInHierarchy()) continue;
            // For "/A/B/C" the root name is "A" and findChild() gets "B/C"; "/A" has no further
            // slash and means the root itself. If this root lacks the child, the loop tries the
            // next root of the same name.
            SceneObject* o = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachActiveObject([&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* Engine::findLiving(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachActiveObject([&](SceneObject& o) {
        // The name is compared whole, so a '/' has no special meaning here.
        if (o.name() == name && !o.destroyRequested()) {
            for (SceneObject* p = o.parent(); p; p = p->parent())
                if (p->destroyRequested()) return true;  // goes with its parent
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachActiveObject([&](SceneObject& o) {
        if (o.compareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

const std::vector<SceneObject*>& Engine::roots() const {
    return world_->roots();
}
std::size_t Engine::objectCount() const {
    return world_->objectCount();
}

float Time::deltaTime() {
    return static_cast<float>(state().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state().unscaledDeltaTime);
}
float Time::time() {
    return static_cast<float>(state().time);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
// Keeps the precision that time() loses: near 100000 s a float moves in steps of about 0.008 s,
// half a frame at 60 Hz.
double Time::timeAsDouble() {
    return state().time;
}
float Time::timeScale() {
    return static_cast<float>(state().timeScale);
}
void Time::setTimeScale(float scale) {
    Engine::current().setTimeScale(static_cast<double>(scale));
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}
// Asks the clock itself, not the TimeState fixed at the start of the frame, so the time scale has
// no effect on it.
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::current().clock().realtimeSinceStart());
}
const TimeState& Time::state() {
    return Engine::current().time();
}

// These references point into the current engine and must not be kept beyond it.
const std::string& Application::identifier() {
    return Engine::current().application().identifier;
}
const std::string& Application::version() {
    return Engine::current().application().version;
}
const std::string& Application::productName() {
    return Engine::current().application().productName;
}
const std::string& Application::dataPath() {
    return Engine::current().dataDir();
}

}  // namespace engine
