#pragma once
// A backend for tests: records every voice event (start, pause, resume, stop,
// end) with clip, volume, mode and time, and, when asked, the mixed samples.
//
//     auto& rec = engine.system<AudioSystem>().useBackend<AudioRecorder>();
//     ...
//     EXPECT_THAT(rec.lines(), ElementsAre("start Sounds/click one-shot volume=0.80 at 0.017"));

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioRecorder final : public AudioBackend {
  public:
    // With captureSamples, every submitted frame of the mix is kept.
    explicit AudioRecorder(bool captureSamples = false) : capture_(captureSamples) {}

    const char* name() const override { return "recorder"; }
    bool wantsSamples() const override { return capture_; }
    void submit(const float* samples, std::size_t frames) override;
    void onEvent(const AudioEvent& event) override { events_.push_back(event); }

    const std::vector<AudioEvent>& events() const { return events_; }
    // One line per event, as describe() writes it.
    std::vector<std::string> lines() const;
    // Interleaved stereo, everything submitted since the start or clear().
    const std::vector<float>& samples() const { return samples_; }
    void clear();

  private:
    bool capture_;
    std::vector<AudioEvent> events_;
    std::vector<float> samples_;
};

}  // namespace engine
