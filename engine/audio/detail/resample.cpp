// Sample-rate conversion, done once when a clip is loaded.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/detail/decoders.h"

namespace engine::detail {

namespace {

// A windowed-sinc low-pass at `cutoff` (a fraction of the input rate, below
// 0.5), so that going down in rate does not fold high notes back as noise.
std::vector<float> lowPass(const std::vector<float>& in, std::size_t channels, double cutoff) {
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

    std::size_t frames = in.size() / channels;
    std::vector<float> out(in.size());
    auto last = static_cast<std::int64_t>(frames) - 1;
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t f = 0; f < frames; ++f) {
            float acc = 0;
            for (int k = -kHalf; k <= kHalf; ++k) {
                std::int64_t src =
                    std::clamp(static_cast<std::int64_t>(f) + k, std::int64_t{0}, last);
                acc += taps[k + kHalf] * in[static_cast<std::size_t>(src) * channels + c];
            }
            out[f * channels + c] = acc;
        }
    return out;
}

}  // namespace

std::vector<float> resample(const std::vector<float>& input, int channelCount, int fromRate,
                            int toRate) {
    if (fromRate == toRate || input.empty()) return input;
    auto channels = static_cast<std::size_t>(channelCount);
    const std::vector<float> filtered = toRate < fromRate
                                            ? lowPass(input, channels, 0.45 * toRate / fromRate)
                                            : std::vector<float>();
    const std::vector<float>& in = toRate < fromRate ? filtered : input;

    auto inFrames = static_cast<std::int64_t>(in.size() / channels);
    std::int64_t outFrames =
        std::max<std::int64_t>(1, (inFrames * toRate + fromRate / 2) / fromRate);
    std::vector<float> out(static_cast<std::size_t>(outFrames) * channels);
    auto sample = [&](std::int64_t frame, std::size_t c) {
        frame = std::clamp(frame, std::int64_t{0}, inFrames - 1);
        return in[static_cast<std::size_t>(frame) * channels + c];
    };
    for (std::int64_t j = 0; j < outFrames; ++j) {
        // Exact integer position: j * from / to, split into whole and fraction.
        std::int64_t num = j * fromRate;
        std::int64_t i = num / toRate;
        float t = static_cast<float>(num % toRate) / static_cast<float>(toRate);
        for (std::size_t c = 0; c < channels; ++c) {
            // Catmull-Rom through the four nearest input samples.
            float p0 = sample(i - 1, c), p1 = sample(i, c), p2 = sample(i + 1, c),
                  p3 = sample(i + 2, c);
            float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            float d = -0.5f * p0 + 0.5f * p2;
            out[static_cast<std::size_t>(j) * channels + c] = ((a * t + b) * t + d) * t + p1;
        }
    }
    return out;
}

}  // namespace engine::detail
