// The storage library's part of every engine: the user's data folder and the
// preference store, read when the engine is made and written at the end of a
// frame that changed it (when due), at a scene change, when the app is
// paused and when the engine goes.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/detail/engine_parts.h"
#include "engine/core/engine.h"
#include "engine/storage/background_preference_writer.h"
#include "engine/storage/preferences.h"

namespace engine {

namespace {
// The user's data folder for an application identifier: $XDG_DATA_HOME/<id>,
// else ~/.local/share/<id>, else ./<id>.
std::string defaultDataDir(const std::string& identifier) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + identifier;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + identifier;
    return "./" + identifier;
}

class StoragePart final : public detail::EnginePart {
  public:
    StoragePart(Engine& engine, std::unique_ptr<PreferenceBackend> backend)
        : engine_(engine), preferences_(std::move(backend)) {}
    PreferenceStore& preferences() { return preferences_; }

    void endOfFrame() override { preferences_.saveIfDue(engine_.clock().realtimeSinceStart()); }
    void onSceneChanged() override { preferences_.saveInBackground(); }
    // A paused app may be killed without another frame: what changed goes now.
    void onApplicationPause(bool paused) override {
        if (paused) preferences_.save();
    }
    void onShutdown() override { preferences_.save(); }

  private:
    Engine& engine_;
    PreferenceStore preferences_;
};

std::unique_ptr<detail::EnginePart> makeStoragePart(detail::EngineSetup& setup) {
    EngineConfig& config = setup.config;
    // After the content's part: the build settings name the application.
    if (setup.dataDir.empty()) setup.dataDir = defaultDataDir(setup.application.identifier);
    if (!config.preferences)
        config.preferences = config.persistPreferences
                                 ? std::unique_ptr<PreferenceBackend>(std::make_unique<BackgroundPreferenceWriter>(
                                       std::make_unique<FilePreferenceBackend>(setup.dataDir + "/preferences.json")))
                                 : std::make_unique<MemoryPreferenceBackend>();
    auto part = std::make_unique<StoragePart>(setup.engine, std::move(config.preferences));
    setup.preferences = &part->preferences();
    return part;
}

[[maybe_unused]] const bool kStoragePart = detail::addEnginePart(1, makeStoragePart);
}  // namespace

}  // namespace engine
