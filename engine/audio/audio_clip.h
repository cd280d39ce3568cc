#pragma once
// Audio clips: a sound decoded once, at load, to the mixer's format (32-bit
// float samples at kSampleRate, mono or stereo interleaved), so that playing
// it never decodes or resamples. Loaded from WAV (PCM 8/16/24/32-bit or 32-bit
// float) or Ogg Vorbis as the asset type "audio clip":
//
//     Asset<AudioClip> click = Resources::load<AudioClip>("Sounds/SFX_ButtonClick");
//
// Clips are immutable and shared; a playing voice keeps its clip alive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Frames per second of every decoded clip and of the mixer's output.
    static constexpr int kSampleRate = 44100;

    // Decodes a WAV or Ogg Vorbis file, told apart by its first bytes.
    // Throws ContentError naming the place ("byte 36") and what is wrong.
    // `name` is what messages and recordings call the clip (its resource path).
    static std::shared_ptr<const AudioClip> decode(std::string_view bytes, std::string name);

    // A clip from interleaved samples in -1..1 (`channels` 1 or 2) at any
    // rate, resampled to kSampleRate. For tools, tests and generated sounds.
    // Throws ContentError for bad arguments (no samples, 3 channels, ...).
    static std::shared_ptr<const AudioClip> fromSamples(std::vector<float> samples, int channels,
                                                        int sampleRate, std::string name);

    // Seconds, at the mixer's rate: frames() / kSampleRate.
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    std::int64_t frames() const { return frames_; }
    int channels() const { return channels_; }
    // Interleaved, frames() * channels() values.
    const std::vector<float>& samples() const { return samples_; }
    const std::string& name() const { return name_; }
    // The rate the file was stored at, before resampling.
    int sourceSampleRate() const { return sourceRate_; }

    // What a clip is made of; decode() and fromSamples() build it.
    struct Parts {
        std::vector<float> samples;  // interleaved, already at kSampleRate
        int channels = 1;
        int sourceSampleRate = kSampleRate;
        std::string name;
    };
    explicit AudioClip(Parts parts);

  private:
    std::vector<float> samples_;
    std::int64_t frames_ = 0;
    int channels_ = 1;
    int sourceRate_ = kSampleRate;
    std::string name_;
};

}  // namespace engine
