/*
 * Registers the text with the resources under path plus ".json", then loads it by the bare path.
 */
#include "engine/timeline/timeline_test_asset.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace engine {

Asset<TimelineAsset> makeTimelineAsset(Engine& engine, std::string path, std::string json) {
    engine.resources().addFile(path + ".json", std::move(json));
    return engine.resources().load<TimelineAsset>(path);
}

}  // namespace engine
