#pragma once
// Internal: the parts of every engine that the libraries above core add. The
// engine owns its resource store, scene loader and preference store, but core
// cannot name their types without depending on the libraries that define
// them (content and storage, which depend on core). So each of those
// libraries registers a maker once, from a static of one of its files (the
// libraries are linked whole, so the static is always there), and the engine
// calls the makers when it is made, in ascending rank:
//
//   0  content: the resource store, the scene loader, content/build.json
//   1  storage: the data folder and the preference store
//
// A program that links core alone gets an engine without them.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
struct ApplicationInfo;
struct EngineConfig;
class PreferenceStore;
class ResourceStore;
class SceneLoader;

namespace detail {

class EnginePart {
  public:
    virtual ~EnginePart() = default;
    // At the end of every frame, after the frame's destructions; parts in
    // rank order.
    virtual void endOfFrame() {}
    // The scene was replaced; after the systems have heard it.
    virtual void onSceneChanged() {}
    // After the systems and the components have heard it.
    virtual void onApplicationPause(bool paused) { (void)paused; }
    // The engine is going: its objects, systems and routines are gone. The
    // parts themselves are destroyed after this, in reverse rank order, once
    // the engine is no longer current.
    virtual void onShutdown() {}
};

// An engine being made, as the makers of its parts see it: what they read and
// what they fill in.
struct EngineSetup {
    Engine& engine;
    EngineConfig& config;
    ApplicationInfo& application;  // the build settings may change it
    std::string& contentDir;
    std::string& buildSettingsProblem;
    std::string& dataDir;  // config.dataDir until a part decides
    ResourceStore*& resources;
    SceneLoader*& scenes;
    PreferenceStore*& preferences;
};

using EnginePartMaker = std::unique_ptr<EnginePart> (*)(EngineSetup& setup);

// Engines made afterwards make this part. Returns true, for a static.
bool addEnginePart(int rank, EnginePartMaker make);

// The makers in rank order (for the engine's constructor).
void makeEngineParts(EngineSetup& setup, std::vector<std::unique_ptr<EnginePart>>& out);

}  // namespace detail
}  // namespace engine
