/*
 * Turns a request for a scene into a list of small steps and runs them, either in one go or at the
 * ends of frames within a budget. makeLoad() builds the list: find what the scene needs, load
 * those assets, load the scene itself, then swap it in through activate(). Queued requests sit in
 * requests_ until endOfFrame() works on them, and unfinished asynchronous ones are carried over to
 * later frames. The calls ending in Now run the same steps without the queue. The shared
 * AsyncSceneLoad holds a load's steps and its outcome, and once failed_ is set no further step
 * runs.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <chrono>

#include "engine/core/detail/world.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace engine {

// Keeps what follows the last slash: "Scenes/Boot" gives "Boot", and a path without a slash comes
// back whole.
std::string SceneLoader::nameOf(std::string_view scenePath) {
    std::size_t slash = scenePath.rfind('/');
    return std::string(slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1));
}

// Compares last path parts only, so "Boot" is found but "Scenes/Boot" is not. When two scenes
// share a name, the lower index wins.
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

// True means only that the request is queued; the load itself can still fail later, in
// endOfFrame().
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
    // The caller shares the state that requests_ holds, so dropping the returned pointer does not
    // cancel the load.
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
    // The index -1 stands for a scene loaded by path instead of from the build list; its name is
    // still taken from the path.
    return runNow(-1, scenePath);
}

LoadBudget SceneLoader::loadBudget() const {
    if (budget_) return *budget_;
    // Under a fixed clock the budget counts steps, four a frame, and ignores elapsed time, so a
    // repeated run does the same loading in the same frames on a slow or a fast machine. Otherwise
    // only time counts: 2.5 milliseconds a frame.
    if (dynamic_cast<const FixedClock*>(&engine_.clock())) return {4, 0, 1};
    return {0, 0.0025};
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::makeLoad(int index, const std::string& path) {
    auto state = std::make_shared<AsyncSceneLoad>();
    // The steps are stored inside the state itself, so they capture this raw pointer; a shared one
    // would make the state own itself and never be freed.
    AsyncSceneLoad* s = state.get();
    // Components that need work of their own (a label's glyphs) add it
    // after the assets it may need.
    using Seen = std::vector<std::pair<const ComponentPreparer*, Json>>;
    auto components = std::make_shared<Seen>();
    auto listing = std::make_shared<NeedsListing>(
        engine_, path, [components](const ComponentPreparer& p, const Json& fields) { components->emplace_back(&p, fields); });
    // One file read a slice: the listing of a large scene spreads over frames.
    s->preparation_.addInSlices("list what " + path + " needs", [this, s, index, path, listing, components]() -> float {
        if (!listing->step()) return 0.0f;
        ResourceStore& store = engine_.resources();
        for (const AssetReference& r : listing->take()) {
            // Recorded before the test below, so the list kept for releaseUnused() includes the
            // scene's own file.
            s->needs_.emplace_back(r.type, r.path);
            if (r.type == typeid(Template) && r.path == path) continue;  // the scene: below
            const AssetLoaders::Entry* loader = AssetLoaders::find(r.type);
            const std::string what = r.path + " (" + (loader ? loader->typeName : "asset") + ")";
            // Large work (a drawing) in slices first, so that no frame takes it all.
            if (loader && loader->prepare)
                // Shared: the preparation runs a copy of the step.
                s->preparation_.addInSlices("make " + what, [&store, r, slices = std::make_shared<std::function<float()>>()] {
                    if (!*slices) {
                        *slices = store.prepare(r.type, r.path);  // reading it is the first slice
                        return *slices ? 0.0f : 1.0f;
                    }
                    return (*slices)();
                });
            // Follows the slices of the same asset, if it has them. The result is not looked at,
            // so an asset that fails to load does not by itself fail the scene.
            s->preparation_.add(what, [&store, r] { store.tryLoad(r.type, r.path); });
        }
        for (const auto& [prepare, fields] : *components) (*prepare)(fields, engine_, s->preparation_);
        // Runs after all the assets and component work. Both loops that run steps test failed_
        // before the next one, so the step that puts the scene in place never meets a null scene_.
        s->preparation_.add(path + " (scene)", [this, s, path] {
            s->scene_ = engine_.resources().loadTemplate(path);
            if (!s->scene_) s->failed_ = true;
        });
        s->preparation_.add("put " + path + " in place", [this, s, index, path] {
            if (activate(index, path, *s->scene_)) s->done_ = true;
            else s->failed_ = true;
            // The caller may keep the state long after the load; without this it would keep
            // holding the template too.
            s->scene_.reset();
            // What only the old scene used goes once its objects are freed,
            // at the end of the next frame.
            if (s->done_) {
                releaseAfter_ = std::move(s->needs_);
                // Put in place during frame 10, the scene has its release at the end of frame 11,
                // the first with a greater count.
                releaseAfterFrame_ = engine_.time().frameCount;
            }
        });
        return 1.0f;
    });
    return state;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::request(int index, const std::string& path, bool async) {
    auto state = makeLoad(index, path);
    requests_.push_back({async, state});
    return state;
}

bool SceneLoader::runNow(int index, const std::string& path) {
    auto state = makeLoad(index, path);
    // The steps grow while they run, since the listing adds the others, so this goes on until
    // runNext() has nothing left or a step fails.
    while (!state->failed_ && state->preparation_.runNext()) {
    }
    return state->done_;
}

bool SceneLoader::activate(int index, const std::string& path, const Template& scene) {
    if (!scene.isScene()) {
        Log::error(scene.file() + ": a scene file holds {\"objects\": [...]}, this is a template.");
        return false;
    }
    // Comes after the check above, so a file that is not a scene leaves the current one standing.
    engine_.world().destroySceneObjects();
    engine_.notifySceneChanged();
    // Set before the objects are made, so whatever runs during instantiate() already reads the new
    // scene's index and name.
    activeIndex_ = index;
    activeName_ = nameOf(path);
    scene.instantiate(engine_, nullptr, false);
    return true;
}

void SceneLoader::endOfFrame() {
    if (releaseAfter_ && engine_.time().frameCount > releaseAfterFrame_) {
        engine_.resources().releaseUnused(*releaseAfter_);
        releaseAfter_.reset();
    }
    if (requests_.empty()) return;
    // Requests made while a scene is put in place wait for the next frame.
    auto requests = std::move(requests_);
    requests_.clear();
    const LoadBudget budget = loadBudget();
    const auto began = std::chrono::steady_clock::now();
    // Work of asynchronous loads this frame, in slices: a whole step counts
    // as many slices as the budget's slicesPerStep.
    const int perStep = std::max(1, budget.slicesPerStep);
    int ran = 0;
    auto mayRun = [&](int cost) {
        // The first piece of asynchronous work runs whatever it costs, so a load moves on each
        // frame even when the budget is already spent.
        if (ran == 0) return true;
        // With 4 steps of 1 slice each, four pieces bring ran to 4 and a fifth would make 5, which
        // is over. A limit of zero, here or for the seconds, switches that limit off.
        if (budget.steps > 0 && ran + cost > budget.steps * perStep) return false;
        return budget.seconds <= 0 ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < budget.seconds;
    };
    std::vector<Request> waiting;
    for (auto& r : requests) {
        AsyncSceneLoad& s = *r.state;
        while (!s.failed_ && !s.preparation_.finished()) {
            const int cost = s.preparation_.nextIsSlice() ? 1 : perStep;
            // Plain loads skip the budget and finish within this call, even when an earlier
            // asynchronous one is left waiting. The count in ran is shared by all asynchronous
            // loads of the frame.
            if (r.async && !mayRun(cost)) break;
            s.preparation_.runNext();
            if (r.async) ran += cost;
        }
        if (!s.failed_ && !s.preparation_.finished()) waiting.push_back(std::move(r));
    }
    // Unfinished loads go ahead of requests queued meanwhile, which keeps the order in which they
    // were made.
    requests_.insert(requests_.begin(), std::make_move_iterator(waiting.begin()),
                     std::make_move_iterator(waiting.end()));
}

bool SceneManager::loadScene(int buildIndex) { return Engine::current().scenes().loadScene(buildIndex); }
bool SceneManager::loadScene(std::string_view name) { return Engine::current().scenes().loadScene(name); }
std::shared_ptr<const AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return Engine::current().scenes().loadSceneAsync(buildIndex);
}
std::shared_ptr<const AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    return Engine::current().scenes().loadSceneAsync(name);
}
// The reference is to the loader's own string, so its text changes with the next scene; copy it to
// keep the old name.
const std::string& SceneManager::activeSceneName() { return Engine::current().scenes().activeSceneName(); }
int SceneManager::activeSceneIndex() { return Engine::current().scenes().activeSceneIndex(); }

}  // namespace engine
