// The mixer with 32 voices (half mono, half stereo, some looping, half at
// 22050 Hz like the game's sounds, which the mixer converts as it plays): one
// second of output mixed in 60 frame-sized blocks, as the audio system does
// it. Reports the share of real time the mixing takes and heap allocations
// per second of output. Also: moving the same voices on without mixing (the
// null backend), and making a 30 s clip at 22050 Hz.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

using namespace engine;

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kBlock = AudioClip::kSampleRate / 60;  // one frame at 60 Hz

std::shared_ptr<const AudioClip> tone(double seconds, double hz, int channels, int rate) {
    auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.1f * static_cast<float>(
                          std::sin(6.283185307179586 * hz *
                                   static_cast<double>(i / static_cast<std::size_t>(channels)) / rate));
    return AudioClip::fromSamples(std::move(s), channels, rate, "tone");
}

// Voices that never end during the run: long clips, every fourth one looping.
Mixer busyMixer(std::vector<std::shared_ptr<const AudioClip>>& clips) {
    Mixer m;
    for (int i = 0; i < kVoices; ++i) {
        clips.push_back(tone(i % 4 == 0 ? 0.5 : 30.0, 220.0 + 20.0 * i, i % 2 == 0 ? 1 : 2,
                             i % 4 < 2 ? 22050 : AudioClip::kSampleRate));
        m.start(clips.back(), 0.5f + 0.01f * static_cast<float>(i), i % 4 == 0);
    }
    return m;
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    Mixer m = busyMixer(clips);
    std::vector<float> out(kBlock * Mixer::kChannels);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = benchsupport::allocationCount();
        for (int block = 0; block < 60; ++block) {
            m.advance(kBlock, out.data());
            benchmark::DoNotOptimize(out.data());
        }
        allocations += benchsupport::allocationCount() - before;
        // The clips outlast the fixed iteration count: every voice sounds throughout.
        if (m.voiceCount() != kVoices) state.SkipWithError("a voice ended");
    }
    state.counters["share_of_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_second"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMicrosecond)->Iterations(25);

void BM_Advance32VoicesOneSecondWithoutOutput(benchmark::State& state) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    Mixer m = busyMixer(clips);
    for (auto _ : state)
        for (int block = 0; block < 60; ++block) m.advance(kBlock, nullptr);
}
BENCHMARK(BM_Advance32VoicesOneSecondWithoutOutput)->Unit(benchmark::kMicrosecond)->Iterations(25);

void BM_LoadThirtySecondsAt22050(benchmark::State& state) {
    std::vector<float> samples(30 * 22050);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * static_cast<float>(std::sin(6.283185307179586 * 440.0 *
                                                        static_cast<double>(i) / 22050.0));
    for (auto _ : state) {
        auto clip = AudioClip::fromSamples(samples, 1, 22050, "music");
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK(BM_LoadThirtySecondsAt22050)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
