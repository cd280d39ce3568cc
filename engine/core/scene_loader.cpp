#include "engine/core/scene_loader.h"

#include "engine/core/detail/world.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace engine {

std::string SceneLoader::nameOf(std::string_view scenePath) {
    std::size_t slash = scenePath.rfind('/');
    return std::string(slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1));
}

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

bool SceneLoader::loadScene(int buildIndex) {
    if (!checkIndex(buildIndex)) return false;
    requests_.push_back({buildIndex, nullptr, 0, nullptr});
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
    auto op = std::make_shared<AsyncSceneLoad>();
    requests_.push_back({buildIndex, op, kAsyncFrames - 1, nullptr});
    return op;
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
    auto scene = engine_.resources().loadTemplate(buildList_[static_cast<std::size_t>(buildIndex)]);
    return scene && activate(buildIndex, scene);
}

bool SceneLoader::activate(int index, const std::shared_ptr<const Template>& scene) {
    if (!scene->isScene()) {
        Log::error(scene->file() + ": a scene file holds {\"objects\": [...]}, this is a template.");
        return false;
    }
    engine_.world().destroySceneObjects();
    engine_.notifySceneChanged();
    activeIndex_ = index;
    activeName_ = nameOf(buildList_[static_cast<std::size_t>(index)]);
    scene->instantiate(engine_, nullptr, false);
    return true;
}

void SceneLoader::endOfFrame() {
    if (requests_.empty()) return;
    // Requests made while a scene activates wait for the next frame.
    auto requests = std::move(requests_);
    requests_.clear();
    std::vector<Request> waiting;
    for (auto& r : requests) {
        if (!r.scene) {
            r.scene = engine_.resources().loadTemplate(buildList_[static_cast<std::size_t>(r.index)]);
            if (!r.scene) {
                if (r.async) r.async->failed_ = true;
                continue;
            }
        }
        if (r.async && r.framesLeft > 0) {
            --r.framesLeft;
            r.async->progress_ = static_cast<float>(kAsyncFrames - 1 - r.framesLeft) / kAsyncFrames;
            waiting.push_back(std::move(r));
            continue;
        }
        if (activate(r.index, r.scene)) {
            if (r.async) {
                r.async->progress_ = 1;
                r.async->done_ = true;
            }
        } else if (r.async) {
            r.async->failed_ = true;
        }
    }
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
const std::string& SceneManager::activeSceneName() { return Engine::current().scenes().activeSceneName(); }
int SceneManager::activeSceneIndex() { return Engine::current().scenes().activeSceneIndex(); }

}  // namespace engine
