#pragma once
// Scenes: the build list gives every scene a build index; loading a scene
// replaces every object that is not kept across scene changes. Loads are
// applied at the end of a frame, never in the middle of one, so the caller
// finishes its frame first; an asynchronous load spreads its work over the
// end of several frames. `SceneManager` forwards to the current engine.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/scene_preparation.h"
#include "engine/content/template_preparation.h"

namespace engine {

class Engine;
class Template;

// The handle of an asynchronous scene load.
class AsyncSceneLoad {
  public:
    // Steps done / steps of the load's preparation: 0 when requested, 1 once
    // the new scene is in place (and only then).
    float progress() const { return preparation_.progress(); }
    bool isDone() const { return done_; }
    // The scene could not be loaded (the log says why); it never completes.
    bool failed() const { return failed_; }
    const ScenePreparation& preparation() const { return preparation_; }

  private:
    friend class SceneLoader;
    ScenePreparation preparation_;
    std::shared_ptr<const Template> scene_;
    std::vector<std::pair<std::type_index, std::string>> needs_;  // what the scene names
    bool done_ = false;
    bool failed_ = false;
};

// How much of a load one frame may do; at least one step runs each frame.
// 0: no limit.
struct LoadBudget {
    int steps = 0;
    double seconds = 0;  // real time spent on steps
    // Slices of a step done in slices (about a millisecond each) that count
    // as one step.
    int slicesPerStep = 3;
};

class SceneLoader {
  public:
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
    // Single mode, prepared over the next frames within the load budget (see
    // scene_preparation.h); null for an unknown scene.
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(std::string_view name);
    // Replaces the scene at once; only outside a frame (start-up, tools).
    bool loadSceneNow(int buildIndex);
    // A scene that is not in the build list, by resource path ("Scenes/Demo"),
    // for developers' tools; it has no build index (-1).
    bool loadScenePathNow(const std::string& scenePath);

    // The budget of asynchronous loads. Unless set: eight steps or slices of
    // steps a frame on a fixed clock, about what 2.5 ms does here, so that
    // runs repeat exactly on any machine and a headless boot takes as long
    // as a player's (a step's slices depend on the content alone, never on
    // what a cache holds); 2.5 ms of work a frame on any other clock (steps
    // are cut to about a millisecond, so that a frame stays under 4 ms).
    void setLoadBudget(LoadBudget budget) { budget_ = budget; }
    LoadBudget loadBudget() const;

    // Templates made ready ahead of their use (the next level while one
    // plays), from the frame after the one that asks, a step or a slice a
    // frame when no scene load is under way: on a fixed clock every frame, on
    // any other only in frames that have taken less than 4 ms so far.
    // Asking again for the same path gives the same preparation.
    // Preparations nobody took go when another scene is put in place.
    std::shared_ptr<TemplatePreparation> prepareTemplate(const std::string& path);
    // For a component preparer: the template made ready as part of the
    // scene load `load` (a step of it), and kept for the scene it puts in
    // place.
    void prepareTemplateWith(ScenePreparation& load, const std::string& path);
    // The preparation of the template at `path`, done or not, handed over
    // (and forgotten here); null when there is none.
    std::shared_ptr<TemplatePreparation> takePreparedTemplate(std::string_view path);

    // Frees, at the end of the next frame (once the objects destroyed in
    // this one are gone), the cached assets that nothing holds and the
    // active scene does not name: what a level let go when the next one
    // replaced it.
    void releaseUnusedAssets();

    // The last frame whose end did work of a load or of a template made
    // ready ahead (0: none yet), for measurements that leave loading out.
    std::uint64_t lastLoadWorkFrame() const { return lastLoadWorkFrame_; }

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    // Called by the frame loop.
    void endOfFrame();

  private:
    struct Request {
        bool async;  // within the budget; a plain load runs all its steps at once
        std::shared_ptr<AsyncSceneLoad> state;
    };
    bool checkIndex(int buildIndex) const;
    // The steps of loading the scene at `path` (build index `index`, or -1).
    std::shared_ptr<AsyncSceneLoad> makeLoad(int index, const std::string& path);
    std::shared_ptr<AsyncSceneLoad> request(int index, const std::string& path, bool async);
    bool runNow(int index, const std::string& path);
    // `load`: the preparation of the load doing it, if any.
    bool activate(int index, const std::string& path, const Template& scene, const ScenePreparation* load = nullptr);
    void runPreparedTemplates(const LoadBudget& budget);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::vector<Request> requests_;
    std::optional<LoadBudget> budget_;
    // What the scene last put in place names, kept when the rest goes.
    std::vector<std::pair<std::type_index, std::string>> activeNeeds_;
    std::optional<std::uint64_t> releaseAfterFrame_;
    struct Prepared {
        std::string path;
        std::shared_ptr<TemplatePreparation> preparation;
        // The scene load that runs it as one of its steps; null: run in
        // frames' spare time.
        const ScenePreparation* load = nullptr;
        std::uint64_t askedInFrame = 0;
    };
    std::vector<Prepared> prepared_;
    std::uint64_t lastLoadWorkFrame_ = 0;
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
