// Sample-rate conversion: clips keep their own rate and the mixer reads them
// through this cubic interpolation as it plays; a clip above the mixer's rate
// is low-passed once, when it loads, so that playing it does not fold high
// notes back as noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/audio/detail/decoders.h"

namespace engine::detail {

std::int16_t toPcm16(float level) {
    if (!std::isfinite(level)) return 0;  // it would poison every voice it is mixed with
    float v = std::nearbyint(std::clamp(level, -1.0f, 1.0f) * 32768.0f);
    return static_cast<std::int16_t>(std::min(v, 32767.0f));
}

std::vector<std::int16_t> bandLimit(std::vector<std::int16_t> in, int channelCount, int fromRate, int toRate) {
    if (toRate >= fromRate || in.empty()) return in;
    const double cutoff = 0.45 * toRate / fromRate;  // a fraction of the input rate, below 0.5
    constexpr int kHalf = 16;
    float taps[2 * kHalf + 1];
    double sum = 0;
    for (int k = -kHalf; k <= kHalf; ++k) {
        double x = 2.0 * cutoff * k;
        double sinc = k == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        double window = 0.54 + 0.46 * std::cos(std::numbers::pi * k / (kHalf + 1));  // Hamming
        taps[k + kHalf] = static_cast<float>(sinc * window);
        sum += sinc * window;
    }
    for (float& t : taps) t = static_cast<float>(static_cast<double>(t) / sum);

    const auto channels = static_cast<std::size_t>(channelCount);
    std::size_t frames = in.size() / channels;
    std::vector<std::int16_t> out(in.size());
    auto last = static_cast<std::int64_t>(frames) - 1;
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t f = 0; f < frames; ++f) {
            float acc = 0;
            for (int k = -kHalf; k <= kHalf; ++k) {
                std::int64_t src = std::clamp(static_cast<std::int64_t>(f) + k, std::int64_t{0}, last);
                acc += taps[k + kHalf] * in[static_cast<std::size_t>(src) * channels + c];
            }
            out[f * channels + c] = toPcm16(acc * AudioClip::kSampleScale);
        }
    return out;
}

std::int64_t framesAtRate(std::int64_t frames, int fromRate, int toRate) {
    if (fromRate == toRate) return frames;
    return std::max<std::int64_t>(1, (frames * toRate + fromRate / 2) / fromRate);
}

void mixResampled(const std::int16_t* in, std::int64_t inFrames, int channelCount, int fromRate, int toRate,
                  std::int64_t first, std::size_t count, float gain, float* out) {
    const auto channels = static_cast<std::size_t>(channelCount);
    auto sample = [&](std::int64_t frame, std::size_t c) {
        frame = std::clamp(frame, std::int64_t{0}, inFrames - 1);
        return static_cast<float>(in[static_cast<std::size_t>(frame) * channels + c]);
    };
    gain *= AudioClip::kSampleScale;
    // The exact input position of output frame j is j * from / to: its whole
    // part and the remainder, carried along from one frame to the next.
    const std::int64_t start = first * fromRate;
    std::int64_t i = start / toRate, rest = start % toRate;
    const std::int64_t step = fromRate / toRate, stepRest = fromRate % toRate;
    for (std::size_t j = 0; j < count; ++j) {
        const float t = static_cast<float>(rest) / static_cast<float>(toRate);
        const bool inside = i >= 1 && i + 2 < inFrames;  // no neighbour to clamp
        const std::int16_t* at = inside ? in + static_cast<std::size_t>(i - 1) * channels : nullptr;
        for (std::size_t c = 0; c < channels; ++c) {
            // Catmull-Rom through the four nearest input samples.
            float p0, p1, p2, p3;
            if (inside) {
                p0 = at[c];
                p1 = at[channels + c];
                p2 = at[2 * channels + c];
                p3 = at[3 * channels + c];
            } else {
                p0 = sample(i - 1, c);
                p1 = sample(i, c);
                p2 = sample(i + 1, c);
                p3 = sample(i + 2, c);
            }
            float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            float d = -0.5f * p0 + 0.5f * p2;
            float s = (((a * t + b) * t + d) * t + p1) * gain;
            if (channels == 1) {
                out[2 * j] += s;
                out[2 * j + 1] += s;
            } else {
                out[2 * j + c] += s;
            }
        }
        i += step;
        rest += stepRest;
        if (rest >= toRate) {
            rest -= toRate;
            ++i;
        }
    }
}

}  // namespace engine::detail
