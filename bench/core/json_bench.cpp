// Reading JSON as the game does: the parser on an object of N members, and a
// preference store of N entries read at start. Both must grow linearly with
// N (the reported complexity), as a store of many entries is read before the
// first frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

using namespace engine;

namespace {

std::string storeOf(std::int64_t entries) {
    std::string values;
    for (std::int64_t i = 0; i < entries; ++i)
        values += (i ? ",\n  \"" : "\n  \"") + std::string("Entry_") + std::to_string(i) +
                  "\": {\"int\": " + std::to_string(i) + "}";
    return R"({"format": "portlumen-preferences", "version": 1, "values": {)" + values + "}}";
}

void BM_ParseObjectOfMembers(benchmark::State& state) {
    const std::string text = storeOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(parseJson(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseObjectOfMembers)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ReadPreferenceStore(benchmark::State& state) {
    Log::setEnabled(false);
    auto shared = std::make_shared<MemoryPreferenceBackend::Shared>();
    shared->text = storeOf(state.range(0));
    for (auto _ : state) {
        PreferenceStore store(std::make_unique<MemoryPreferenceBackend>(shared));
        benchmark::DoNotOptimize(store.getInt("Entry_0"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadPreferenceStore)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
