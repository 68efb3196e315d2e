#pragma once

#include <cstdint>

namespace rs {

// A small, fast, seedable generator (xoshiro128**), so that a seeded run picks the same numbers
// on every machine. Random::Range etc. use one process-wide source.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);
    float value();   // [0, 1]

private:
    uint32_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed) { source().Seed(seed); }
    static int Range(int min, int maxExclusive) { return source().Range(min, maxExclusive); }
    static float Range(float min, float max) { return source().Range(min, max); }
    static float value() { return source().value(); }
    static RandomSource& source();
};

} // namespace rs
