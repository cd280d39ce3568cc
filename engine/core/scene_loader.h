#pragma once
// Scenes: the build list gives every scene a build index; loading a scene
// replaces every object that is not kept across scene changes. Loads are
// applied at the end of a frame, never in the middle of one, so the caller
// finishes its frame first. `SceneManager` forwards to the current engine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Template;

class AsyncSceneLoad {
public:
    // 0 when requested, 1 once the new scene is in place.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The scene could not be loaded (the log says why); it never completes.
    bool failed() const { return failed_; }

private:
    friend class SceneLoader;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneLoader {
public:
    // An asynchronous load takes this many frames after the request.
    static constexpr int kAsyncFrames = 4;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Resource paths of the scenes, in build order: "Scenes/Boot", ...
    void setBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // The build index of a scene by name ("GamePlay"), or -1.
    int buildIndexOf(std::string_view name) const;
    static std::string nameOf(std::string_view scenePath);

    // Single mode, at the end of this frame. False, with an error in the
    // log, for a scene that is not in the build list.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    // Single mode, over the next few frames; null for an unknown scene.
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(std::string_view name);
    // Replaces the scene at once; only outside a frame (start-up, tools).
    bool loadSceneNow(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    // Called by the frame loop.
    void endOfFrame();

private:
    struct Request {
        int index;
        std::shared_ptr<AsyncSceneLoad> async;  // null for a plain load
        int framesLeft;
        std::shared_ptr<const Template> scene;
    };
    bool checkIndex(int buildIndex) const;
    bool activate(int index, const std::shared_ptr<const Template>& scene);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::vector<Request> requests_;
    std::string activeName_;
    int activeIndex_ = -1;
};

class SceneManager {
public:
    static bool loadScene(int buildIndex);
    static bool loadScene(std::string_view name);
    static std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(int buildIndex);
    static std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(std::string_view name);
    static const std::string& activeSceneName();
    static int activeSceneIndex();
};

}  // namespace engine
