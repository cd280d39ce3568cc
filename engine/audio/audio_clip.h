#pragma once
// Audio clips: a sound decoded once, at load, to 16-bit samples at the file's
// own rate (mono or stereo interleaved), so that playing it never decodes;
// the mixer converts the samples to floats and the rate as it plays. Loaded
// from WAV (PCM 8/16/24/32-bit or 32/64-bit float; all but 16-bit PCM are
// converted once) or Ogg Vorbis as the asset type "audio clip". A 16-bit
// WAV loaded as an asset is played from the file's own bytes, which the clip
// keeps: loading it copies nothing.
//
//     Asset<AudioClip> click = Resources::load<AudioClip>("Sounds/SFX_ButtonClick");
//
// Clips are immutable and shared; a playing voice keeps its clip alive.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct DecodedAudio;
}

class AudioClip {
  public:
    // Frames per second of the mixer's output.
    static constexpr int kSampleRate = 44100;
    // A held sample times this is its level in -1..1.
    static constexpr float kSampleScale = 1.0f / 32768.0f;

    // Decodes a WAV or Ogg Vorbis file, told apart by its first bytes.
    // Throws ContentError naming the place ("byte 36") and what is wrong.
    // `name` is what messages and recordings call the clip (its resource path).
    static std::shared_ptr<const AudioClip> decode(std::string_view bytes, std::string name);
    // The same, keeping the bytes of a 16-bit WAV to play its samples from.
    static std::shared_ptr<const AudioClip> decode(std::string&& bytes, std::string name);

    // A clip from interleaved samples in -1..1 (`channels` 1 or 2) at any
    // rate from 1000 to 768000 Hz, held as 16-bit samples (levels beyond -1..1
    // are clipped, others not finite are silence). For tools, tests and
    // generated sounds. Throws ContentError for bad arguments (no samples,
    // 3 channels, ...).
    static std::shared_ptr<const AudioClip> fromSamples(const std::vector<float>& samples, int channels, int sampleRate,
                                                        std::string name);
    // The same from 16-bit samples, kept as they are.
    static std::shared_ptr<const AudioClip> fromPcm16(std::vector<std::int16_t> samples, int channels, int sampleRate,
                                                      std::string name);

    // Seconds, as played: mixerFrames() / kSampleRate.
    double length() const { return static_cast<double>(mixerFrames_) / kSampleRate; }
    // Frames held, at sampleRate().
    std::int64_t frames() const { return frames_; }
    // Frames it lasts at the mixer's rate (at least 1).
    std::int64_t mixerFrames() const { return mixerFrames_; }
    int channels() const { return channels_; }
    // Interleaved, frames() * channels() values at sampleRate(); times
    // kSampleScale each is its level.
    std::span<const std::int16_t> samples() const { return samples_; }
    const std::string& name() const { return name_; }
    // The rate the samples are held at: the file's own.
    int sampleRate() const { return sampleRate_; }

    // What a clip is made of; decode(), fromSamples() and fromPcm16() build it.
    struct Parts {
        std::vector<std::int16_t> samples;  // interleaved, at sampleRate
        // Or, with `samples` empty: a file whose bytes from `fileOffset` (even)
        // hold `fileSamples` 16-bit little-endian samples, kept whole.
        std::string file;
        std::size_t fileOffset = 0;
        std::size_t fileSamples = 0;
        int channels = 1;
        int sampleRate = kSampleRate;
        std::string name;
    };
    explicit AudioClip(Parts parts);

  private:
    // Samples where decoding left them: in `bytes` or, copied, in `decoded`.
    static std::shared_ptr<const AudioClip> fromDecoded(detail::DecodedAudio decoded, std::string_view bytes,
                                                        std::string name);

    std::vector<std::int16_t> owned_;
    std::string file_;
    std::span<const std::int16_t> samples_;  // in owned_ or file_
    std::int64_t frames_ = 0;
    std::int64_t mixerFrames_ = 0;
    int channels_ = 1;
    int sampleRate_ = kSampleRate;
    std::string name_;
};

}  // namespace engine
