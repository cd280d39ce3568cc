#pragma once
// Timelines made from JSON text in memory, for tests:
//
//     Asset<TimelineAsset> walk = makeTimelineAsset(engine(), "Timelines/walk",
//         R"({"duration": 2, "tracks": [{"object": "Mira", "position": [[0, [0, 0]], [2, [4, 0]]]}]})");
//
// The text becomes the in-memory content file "<path>.json", so template
// fields and Resources::load find it under `path` too. Adding a file empties
// the resource cache: load other assets after making the timelines.

#include <string>

#include "engine/content/asset.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

class Engine;

// Empty, with the error in the log, when the text is not a good timeline.
Asset<TimelineAsset> makeTimelineAsset(Engine& engine, std::string path, std::string json);

}  // namespace engine
