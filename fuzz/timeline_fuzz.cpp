// Timelines (cut-scenes): parsed, and one that parses is sampled on every track.

#include "engine/timeline/timeline_asset.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    try {
        auto t = engine::TimelineAsset::parse(fuzz::text(data, size), "Timelines/Fuzzed", e);
        for (const auto& track : t->tracks())
            for (double at : {0.0, t->duration() / 2, t->duration()}) static_cast<void>(track.sample(at));
    } catch (const engine::ContentError&) {
    }
    return 0;
}
