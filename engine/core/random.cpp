/*
 * A seed is stretched into four state words, next() steps them to give 64 random bits, and the
 * range and value methods reduce those bits without bias. The same seed and the same sequence of
 * calls give the same results. Random's static calls share the current engine's source, so each
 * draw shifts what later callers get.
 */
#include "engine/core/random.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    // k must be 1 to 63, since shifting by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

RandomSource::RandomSource(std::uint64_t seedValue) {
    seed(seedValue);
}

void RandomSource::seed(std::uint64_t seedValue) {
    // splitmix advances seedValue itself, so each word differs and the state cannot be all zero,
    // which next() could never leave.
    for (auto& s : s_) s = splitmix(seedValue);
}

// xoshiro256**
std::uint64_t RandomSource::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int RandomSource::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, because the span from INT_MIN to INT_MAX does not fit an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = next();
    while (r >= limit);
    // For range(-2, 3) the span is 5, the remainder 0 to 4, and the result -2 to 2.
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float RandomSource::value() {
    // 2^24 + 1 equally likely steps, so that 0 and 1 are both reachable.
    constexpr std::uint64_t steps = (1u << 24) + 1;
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % steps;
    std::uint64_t r;
    do r = next();
    while (r >= limit);
    // The largest remainder is 2^24, which a float holds exactly, so the quotient reaches exactly
    // 1.
    return static_cast<float>(r % steps) / static_cast<float>(1u << 24);
}

float RandomSource::range(float min, float max) {
    float v = value();
    // Returned directly, since min + (max - min) can round to something other than max.
    if (v >= 1.0f) return max;
    return min + (max - min) * v;
}

RandomSource& Random::source() {
    return Engine::current().random();
}
void Random::seed(std::uint64_t seedValue) {
    source().seed(seedValue);
}
int Random::range(int min, int maxExclusive) {
    return source().range(min, maxExclusive);
}
float Random::range(float min, float max) {
    return source().range(min, max);
}
float Random::value() {
    return source().value();
}

}  // namespace engine
