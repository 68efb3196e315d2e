/*
 * Expands a 64-bit seed into four state words that NextUInt steps for every draw. The same seed
 * and calls repeat the same sequence; Random's callers share one source, so each draw shifts later
 * ones.
 */
#include "platform/core/Random.h"

namespace rs {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;   // the all-zero state never leaves zero
}

uint32_t RandomSource::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since max - min can overflow int: the full range spans 4294967295.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    uint64_t m = uint64_t(NextUInt()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // Low words below 2^32 mod span are redrawn to even out the results. For span 6 that is 4,
        // so 0..3 are rejected.
        const uint32_t threshold = uint32_t((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = uint64_t(NextUInt()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(min) + int64_t(m >> 32));
}

// The top 24 bits fit a float exactly, so both 0 and 1 can come out.
float RandomSource::value() { return float(NextUInt() >> 8) * (1.0f / 16777215.0f); }

float RandomSource::Range(float min, float max) { return min + (max - min) * value(); }

RandomSource& Random::source() {
    static RandomSource global;
    return global;
}

} // namespace rs
