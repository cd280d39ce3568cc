#pragma once
// Internal: file decoders and the resampler behind AudioClip. Decoders throw
// ContentError with the place in the file ("byte 36", "sample 1200").

#include <string_view>
#include <vector>

namespace engine::detail {

struct DecodedAudio {
    std::vector<float> samples;  // interleaved, -1..1 for integer formats
    int channels = 0;
    int sampleRate = 0;
};

DecodedAudio decodeWav(std::string_view bytes);
DecodedAudio decodeOggVorbis(std::string_view bytes);

// Interleaved `channels` samples from `fromRate` to `toRate`: cubic
// interpolation, with a low-pass first when the rate goes down.
std::vector<float> resample(const std::vector<float>& in, int channels, int fromRate, int toRate);

}  // namespace engine::detail
