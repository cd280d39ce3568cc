// The mixer with 32 voices (half mono, half stereo, some looping, half at
// 22050 Hz like the game's sounds, which the mixer converts as it plays): one
// second of output mixed in 60 frame-sized blocks, as the audio system does
// it. Reports the share of real time the mixing takes and heap allocations
// per second of output. Also: moving the same voices on without mixing (the
// null backend), and loading a 32 s WAV like the game's music (mono, 16-bit,
// 22050 Hz) from its bytes, the scene load's largest sound step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "tools/alloc_counter/alloc_counter.h"

using namespace engine;

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kBlock = AudioClip::kSampleRate / 60;  // one frame at 60 Hz

std::shared_ptr<const AudioClip> tone(double seconds, double hz, int channels, int rate) {
    auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.1f * static_cast<float>(std::sin(6.283185307179586 * hz *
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
        std::uint64_t before = allocations::total();
        for (int block = 0; block < 60; ++block) {
            m.advance(kBlock, out.data());
            benchmark::DoNotOptimize(out.data());
        }
        allocations += allocations::total() - before;
        // The clips outlast the fixed iteration count: every voice sounds throughout.
        if (m.voiceCount() != kVoices) state.SkipWithError("a voice ended");
    }
    state.counters["share_of_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_second"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMicrosecond)->Iterations(25);

void BM_Advance32VoicesOneSecondWithoutOutput(benchmark::State& state) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    Mixer m = busyMixer(clips);
    for (auto _ : state)
        for (int block = 0; block < 60; ++block) m.advance(kBlock, nullptr);
}
BENCHMARK(BM_Advance32VoicesOneSecondWithoutOutput)->Unit(benchmark::kMicrosecond)->Iterations(25);

void put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xffu);
}

void BM_DecodeMusicWav(benchmark::State& state) {
    constexpr std::uint32_t kRate = 22050, kFrames = 32 * kRate;
    std::string file = "RIFF";
    put(file, 36 + 2 * kFrames, 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 1, 2);  // PCM, mono
    put(file, 1, 2);
    put(file, kRate, 4);
    put(file, 2 * kRate, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file += "data";
    put(file, 2 * kFrames, 4);
    for (std::uint32_t i = 0; i < kFrames; ++i)
        put(file, static_cast<std::uint16_t>(std::lround(9000.0 * std::sin(6.283185307179586 * 440.0 * i / kRate))), 2);
    for (auto _ : state) {
        // As the resource store hands it over: the file's bytes, for the clip to keep.
        state.PauseTiming();
        std::string bytes = file;
        state.ResumeTiming();
        auto clip = AudioClip::decode(std::move(bytes), "music");
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK(BM_DecodeMusicWav)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
