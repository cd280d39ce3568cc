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
    std::vector<std::int16_t> samples;  // interleaved
    // Or, with `samples` empty, where the file has them as clips hold them
    // (16-bit PCM on a little-endian machine): `inFileCount` samples from
    // byte `inFileOffset` on.
    std::size_t inFileOffset = 0;
    std::size_t inFileCount = 0;
    int channels = 0;
    int sampleRate = 0;
};

DecodedAudio decodeWav(std::string_view bytes);
DecodedAudio decodeOggVorbis(std::string_view bytes);

// A level in -1..1 as a 16-bit sample: clipped, and silence when not finite.
std::int16_t toPcm16(float level);

// Interleaved `channels` samples at `fromRate`, low-passed so that they can
// be played at `toRate` without aliasing; unchanged when toRate >= fromRate.
std::vector<std::int16_t> bandLimit(std::vector<std::int16_t> in, int channels, int fromRate, int toRate);

// How many frames at `toRate` last as long as `frames` at `fromRate` (at least 1).
std::int64_t framesAtRate(std::int64_t frames, int fromRate, int toRate);

// Adds frames [first, first + count) of `in` (inFrames frames at fromRate,
// interleaved `channels`) as heard at toRate, times `gain` (on levels, as
// AudioClip::kSampleScale makes them), to interleaved stereo `out`: cubic
// interpolation; mono goes to both sides.
void mixResampled(const std::int16_t* in, std::int64_t inFrames, int channels, int fromRate, int toRate,
                  std::int64_t first, std::size_t count, float gain, float* out);

}  // namespace engine::detail
