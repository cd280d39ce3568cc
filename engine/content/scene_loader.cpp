/*
 * Turns each request for a scene into a list of preparation steps and runs them until the new
 * scene replaces the old. Requests made inside a frame queue up for endOfFrame(): a plain load
 * runs to its end there, while an asynchronous one shares a budget per frame. The last step swaps
 * the scenes and schedules the release of assets that fell out of use. Templates can also be made
 * ready ahead, on their own or as part of a load, and taken out later by path.
 */
#include "engine/content/scene_loader.h"

#include <algorithm>
#include <chrono>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/core/detail/world.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

std::string SceneLoader::nameOf(std::string_view scenePath) {
    std::size_t slash = scenePath.rfind('/');
    return std::string(slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1));
}

// Compares last path parts, so of "A/Main" and "B/Main" the name "Main" picks whichever is listed
// first.
int SceneLoader::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (nameOf(buildList_[i]) == name) return static_cast<int>(i);
    return -1;
}

bool SceneLoader::checkIndex(int buildIndex) const {
    if (buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < buildList_.size()) return true;
    Log::error("There is no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
               std::to_string(buildList_.size()) + "); add it to the scenes of content/build.json.");
    return false;
}

// True means queued: the scene changes in endOfFrame(), and a failure there shows in the load's
// state, not in this result.
bool SceneLoader::loadScene(int buildIndex) {
    if (!checkIndex(buildIndex)) return false;
    request(buildIndex, buildList_[static_cast<std::size_t>(buildIndex)], false);
    return true;
}

bool SceneLoader::loadScene(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("There is no scene named '" + std::string(name) + "' in the build list (content/build.json).");
        return false;
    }
    return loadScene(index);
}

std::shared_ptr<const AsyncSceneLoad> SceneLoader::loadSceneAsync(int buildIndex) {
    if (!checkIndex(buildIndex)) return nullptr;
    return request(buildIndex, buildList_[static_cast<std::size_t>(buildIndex)], true);
}

std::shared_ptr<const AsyncSceneLoad> SceneLoader::loadSceneAsync(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("There is no scene named '" + std::string(name) + "' in the build list (content/build.json).");
        return nullptr;
    }
    return loadSceneAsync(index);
}

bool SceneLoader::loadSceneNow(int buildIndex) {
    ENGINE_ASSERT(!engine_.inFrame(), "loadSceneNow() runs between frames; use loadScene() inside one");
    if (!checkIndex(buildIndex)) return false;
    return runNow(buildIndex, buildList_[static_cast<std::size_t>(buildIndex)]);
}

bool SceneLoader::loadScenePathNow(const std::string& scenePath) {
    ENGINE_ASSERT(!engine_.inFrame(), "loadScenePathNow() runs between frames; use loadScene() inside one");
    return runNow(-1, scenePath);
}

LoadBudget SceneLoader::loadBudget() const {
    if (budget_) return *budget_;
    // On a fixed clock, 8 steps a frame and no time limit, so the same work falls in the same
    // frames on each run. Otherwise 2.5 ms a frame and no step limit.
    if (dynamic_cast<const FixedClock*>(&engine_.clock())) return {8, 0, 1};
    return {0, 0.0025};
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::makeLoad(int index, const std::string& path) {
    auto state = std::make_shared<AsyncSceneLoad>();
    // The steps live inside the state, so they hold a plain pointer; a shared one would make the
    // state own itself. Whoever runs the steps must hold the state.
    AsyncSceneLoad* s = state.get();
    NeedsHooks hooks;
    hooks.listed = [s](const AssetReference& r) { s->needs_.emplace_back(r.type, r.path); };
    hooks.then = [this, s, index, path] {
        s->preparation_.add(path + " (scene)", [this, s, path] {
            s->scene_ = engine_.resources().loadTemplate(path);
            // Ends the load, so the next step can rely on scene_ being set.
            if (!s->scene_) s->failed_ = true;
        });
        s->preparation_.add("put " + path + " in place", [this, s, index, path] {
            if (activate(index, path, *s->scene_, &s->preparation_))
                s->done_ = true;
            else
                s->failed_ = true;
            // Callers may keep the state long after the load; without this its reference would
            // hold the template in the resource cache.
            s->scene_.reset();
            // What only the old scene used goes once its objects are freed,
            // at the end of the next frame.
            if (s->done_) {
                activeNeeds_ = std::move(s->needs_);
                releaseUnusedAssets();
            }
        });
    };
    addNeedsSteps(engine_, s->preparation_, path, std::move(hooks));
    return state;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::request(int index, const std::string& path, bool async) {
    auto state = makeLoad(index, path);
    requests_.push_back({async, state});
    return state;
}

bool SceneLoader::runNow(int index, const std::string& path) {
    auto state = makeLoad(index, path);
    while (!state->failed_ && state->preparation_.runNext()) {
    }
    return state->done_;
}

bool SceneLoader::activate(int index, const std::string& path, const Template& scene, const ScenePreparation* load) {
    // Checked before anything is torn down, so a refused file leaves the old scene in place.
    if (!scene.isScene()) {
        Log::error(scene.file() + ": a scene file holds {\"objects\": [...]}, this is a template.");
        return false;
    }
    // What the old scene had prepared goes; what this load prepared stays
    // for the new one (until the next change).
    std::erase_if(prepared_, [load](const Prepared& p) { return !load || p.load != load; });
    // The survivors lose their link to the load: runPreparedTemplates() may now carry on with
    // them, and the next scene change erases them unless its own load has asked for them again.
    for (Prepared& p : prepared_) p.load = nullptr;
    engine_.world().destroySceneObjects();
    engine_.notifySceneChanged();
    // Set before the objects are made, so code that asks for the active scene during their
    // creation gets the new one.
    activeIndex_ = index;
    activeName_ = nameOf(path);
    scene.instantiate(engine_, nullptr, false);
    return true;
}

// One entry per path: a second request returns the same preparation. The frame is noted so that
// background work starts in a later one.
std::shared_ptr<TemplatePreparation> SceneLoader::prepareTemplate(const std::string& path) {
    for (const Prepared& p : prepared_)
        if (p.path == path) return p.preparation;
    prepared_.push_back(
        {path, std::make_shared<TemplatePreparation>(engine_, path), nullptr, engine_.time().frameCount});
    return prepared_.back().preparation;
}

void SceneLoader::prepareTemplateWith(ScenePreparation& load, const std::string& path) {
    // Asked for from within its own preparation (a level whose template
    // names that level again, directly or through others): waiting on it
    // would never end. The content checker names such a loop.
    for (const Prepared& q : prepared_)
        if (q.path == path && q.preparation->isRunning()) {
            Log::error(engine_.resources().displayName(path + ".json") +
                       ": asked to be made ready while it is being made ready (a template that prepares itself); "
                       "it is made ready once");
            return;
        }
    std::shared_ptr<TemplatePreparation> p;
    for (Prepared& q : prepared_)
        if (q.path == path) {
            p = q.preparation;
            // Ties a preparation begun earlier to this load, so that activate() keeps it and
            // runPreparedTemplates() leaves it to the load.
            q.load = &load;
        }
    if (!p) {
        p = std::make_shared<TemplatePreparation>(engine_, path);
        prepared_.push_back({path, p, &load, engine_.time().frameCount});
    }
    if (load.has("prepare " + path)) return;
    // One slice of the load runs one step or slice of the preparation.
    load.addInSlices("prepare " + path, [p]() -> float {
        p->runNext();
        // The value 1 is kept for isDone(): if progress() gets to 1 before that, the slice reports
        // 0.99.
        return p->isDone() ? 1.0f : p->progress() * 0.99f;
    });
}

// Hands over the preparation, finished or not, and forgets it, so a later request for the path
// starts afresh.
std::shared_ptr<TemplatePreparation> SceneLoader::takePreparedTemplate(std::string_view path) {
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
        if (it->path == path) {
            auto p = std::move(it->preparation);
            prepared_.erase(it);
            return p;
        }
    return nullptr;
}

void SceneLoader::releaseUnusedAssets() {
    releaseAfterFrame_ = engine_.time().frameCount;
}

void SceneLoader::runPreparedTemplates(const LoadBudget& budget) {
    // One step or slice a frame: on a fixed clock always, so that runs
    // repeat exactly; on any other only in a frame that has taken less than
    // 4 ms so far (a level's first frame, which asked for the next level,
    // has enough to do), as a single step can take several milliseconds.
    const bool fixed = budget.steps > 0;
    constexpr double kFrameWork = 0.004;
    const std::uint64_t frame = engine_.time().frameCount;
    auto it = std::find_if(prepared_.begin(), prepared_.end(), [frame](const Prepared& p) {
        return !p.load && !p.preparation->isDone() && p.askedInFrame < frame;
    });
    if (it == prepared_.end() || (!fixed && engine_.secondsIntoFrame() >= kFrameWork)) return;
    // Held while it runs: a step may take it from the list.
    auto p = it->preparation;
    p->runNext();
    lastLoadWorkFrame_ = frame;
}

void SceneLoader::endOfFrame() {
    // Asked for in frame 10, the release is held back at the end of frame 10 and runs at the end
    // of 11, when the destroyed objects have let go of their assets.
    if (releaseAfterFrame_ && engine_.time().frameCount > *releaseAfterFrame_) {
        engine_.resources().releaseUnused(activeNeeds_);
        releaseAfterFrame_.reset();
    }
    if (requests_.empty()) {
        if (!prepared_.empty()) runPreparedTemplates(loadBudget());
        return;
    }
    // Requests made while a scene is put in place wait for the next frame.
    auto requests = std::move(requests_);
    requests_.clear();
    const LoadBudget budget = loadBudget();
    const auto began = std::chrono::steady_clock::now();
    lastLoadWorkFrame_ = engine_.time().frameCount;
    // Work of asynchronous loads this frame, in slices: a whole step counts
    // as many slices as the budget's slicesPerStep.
    const int perStep = std::max(1, budget.slicesPerStep);
    int ran = 0;
    auto mayRun = [&](int cost) {
        // The first step runs whatever its cost, so loading moves on even if a single step exceeds
        // the budget.
        if (ran == 0) return true;
        // With steps 2 and slicesPerStep 4 the limit is 8: after a whole step (4) and four slices
        // (8), one more slice would make 9 and has to wait.
        if (budget.steps > 0 && ran + cost > budget.steps * perStep) return false;
        return budget.seconds <= 0 ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < budget.seconds;
    };
    std::vector<Request> waiting;
    for (auto& r : requests) {
        AsyncSceneLoad& s = *r.state;
        while (!s.failed_ && !s.preparation_.finished()) {
            const int cost = s.preparation_.nextIsSlice() ? 1 : perStep;
            // A synchronous load ignores the budget and isn't counted against it. The break leaves
            // this request alone, so a plain load queued behind a waiting asynchronous one still
            // runs this frame.
            if (r.async && !mayRun(cost)) break;
            s.preparation_.runNext();
            if (r.async) ran += cost;
        }
        if (!s.failed_ && !s.preparation_.finished()) waiting.push_back(std::move(r));
    }
    // Unfinished loads go in front of requests made during the loop, which keeps the order of
    // asking. Finished and failed ones are dropped; callers read the outcome from the state they
    // hold.
    requests_.insert(requests_.begin(), std::make_move_iterator(waiting.begin()),
                     std::make_move_iterator(waiting.end()));
}

// The engine is looked up on each call, so these act on whichever one is current.
bool SceneManager::loadScene(int buildIndex) {
    return Engine::current().scenes().loadScene(buildIndex);
}
bool SceneManager::loadScene(std::string_view name) {
    return Engine::current().scenes().loadScene(name);
}
std::shared_ptr<const AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return Engine::current().scenes().loadSceneAsync(buildIndex);
}
std::shared_ptr<const AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    return Engine::current().scenes().loadSceneAsync(name);
}
const std::string& SceneManager::activeSceneName() {
    return Engine::current().scenes().activeSceneName();
}
int SceneManager::activeSceneIndex() {
    return Engine::current().scenes().activeSceneIndex();
}

}  // namespace engine
