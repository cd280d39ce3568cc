#pragma once
// A fresh engine with the audio recorder as backend, and clips made on the spot.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_source.h"
#include "tests/support/engine_test.h"

namespace audiotest {

// A clip's samples as levels in -1..1.
inline std::vector<float> levels(const engine::AudioClip& clip) {
    std::vector<float> out;
    out.reserve(clip.samples().size());
    for (std::int16_t s : clip.samples()) out.push_back(static_cast<float>(s) * engine::AudioClip::kSampleScale);
    return out;
}

// A mono clip of `seconds` at a constant level, at the mixer's rate.
inline engine::Asset<engine::AudioClip> levelClip(double seconds, float level = 0.5f,
                                                  const std::string& name = "Sounds/tone") {
    auto frames = static_cast<std::size_t>(std::lround(seconds * engine::AudioClip::kSampleRate));
    return {engine::AudioClip::fromSamples(std::vector<float>(frames, level), 1, engine::AudioClip::kSampleRate, name),
            name};
}

class AudioTest : public testsupport::EngineTest {
  protected:
    engine::AudioSystem& audio() { return engine().system<engine::AudioSystem>(); }
    // Replaces the recorder by one that also keeps the mixed samples.
    engine::AudioRecorder& captureSamples() { return *(recorder = &audio().useBackend<engine::AudioRecorder>(true)); }

    // A source on a new active object. Its clip is set after it was added,
    // so play-on-awake has not started anything.
    engine::SoundSource& source(engine::Asset<engine::AudioClip> clip = {}, const std::string& name = "Speaker") {
        auto* s = engine().createObject(name).addComponent<engine::SoundSource>();
        s->clip = std::move(clip);
        return *s;
    }

    // Frames stepped until the source stops reporting that it plays.
    int framesUntilSilent(const engine::SoundSource& s, int limit = 1000) {
        int frames = 0;
        while (s.isPlaying() && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }

    // Left channel of the captured mix from `from` to `to` seconds.
    std::vector<float> left(double from, double to) const {
        std::vector<float> out;
        auto a = static_cast<std::size_t>(std::lround(from * engine::AudioClip::kSampleRate));
        auto b = static_cast<std::size_t>(std::lround(to * engine::AudioClip::kSampleRate));
        for (std::size_t i = a; i < b && 2 * i < recorder->samples().size(); ++i)
            out.push_back(recorder->samples()[2 * i]);
        return out;
    }

    engine::AudioRecorder* recorder = &audio().useBackend<engine::AudioRecorder>();
};

}  // namespace audiotest
