#pragma once
// Internal: file decoders and the sample-rate conversion behind AudioClip and
// the mixer. Decoders throw ContentError with the place in the file ("byte
// 36", "sample 1200").

#include <cstddef>
#include <cstdint>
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

// Interleaved `channels` samples at `fromRate`, low-passed so that they can
// be played at `toRate` without aliasing; unchanged when toRate >= fromRate.
std::vector<float> bandLimit(std::vector<float> in, int channels, int fromRate, int toRate);

// How many frames at `toRate` last as long as `frames` at `fromRate` (at least 1).
std::int64_t framesAtRate(std::int64_t frames, int fromRate, int toRate);

// Adds frames [first, first + count) of `in` (inFrames frames at fromRate,
// interleaved `channels`) as heard at toRate, times `gain`, to interleaved
// stereo `out`: cubic interpolation; mono goes to both sides.
void mixResampled(const float* in, std::int64_t inFrames, int channels, int fromRate, int toRate,
                  std::int64_t first, std::size_t count, float gain, float* out);

}  // namespace engine::detail
