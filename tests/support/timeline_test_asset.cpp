/*
 * Adds JSON text to the engine's resources under the path plus ".json", then loads it by the bare
 * path.
 */
#include "tests/support/timeline_test_asset.h"

#include "engine/content/resources.h"
#include "engine/core/engine.h"

namespace engine {

Asset<TimelineAsset> makeTimelineAsset(Engine& engine, std::string path, std::string json) {
    engine.resources().addFile(path + ".json", std::move(json));
    return engine.resources().load<TimelineAsset>(path);
}

}  // namespace engine
