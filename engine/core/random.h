#pragma once
// Seedable random source. `Random` forwards to the current engine's source.

#include <cstdint>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 0x5eed);
    void seed(std::uint64_t seed);
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1], both ends included.
    float value();
    std::uint64_t next();

  private:
    std::uint64_t s_[4];
};

class Random {
  public:
    static void seed(std::uint64_t seed);
    static int range(int min, int maxExclusive);
    static float range(float min, float max);
    static float value();
    static RandomSource& source();
};

}  // namespace engine
