/*
 * Produces a repeatable stream from integer arithmetic on four 32-bit words, which seeding fills
 * and each draw advances. Float ranges take exactly one draw. Integer ranges take none when empty
 * and sometimes several, so the order and kind of calls decide what later calls return.
 */
#include "platform/base/Random.h"

namespace sd {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31, since shifting by 32 is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = splitmix64(x);
    const uint64_t b = splitmix64(x);
    s_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
          static_cast<uint32_t>(b >> 32)};
    if (s_[0] == 0 && s_[1] == 0 && s_[2] == 0 && s_[3] == 0) s_[0] = 1;  // the all-zero state is stuck
}

uint32_t Random::nextU32() {
    // The result and t both come from the old s_[1], so they are taken before the state changes.
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits avoids int overflow; the widest span, 4294967295, still fits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's unbiased multiply-and-reject.
    uint64_t m = static_cast<uint64_t>(nextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // Unsigned negation makes this 2^32 mod span. For span 6 it is 4, so low halves 0 to 3 are
        // redrawn. It is always below span, so the outer test skips the division in cases that
        // cannot be rejected.
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::unitFromBits(uint32_t bits) {
    // The top 24 bits reach 16777215 at most, which is why 1 can occur.
    return static_cast<float>(static_cast<double>(bits >> 8) / 16777215.0);
}

float Random::lerpRange(float minInclusive, float maxInclusive, float unit) {
    const double lo = minInclusive;
    return static_cast<float>(lo + (static_cast<double>(maxInclusive) - lo) * unit);
}

float Random::value() { return unitFromBits(nextU32()); }

float Random::range(float minInclusive, float maxInclusive) {
    return lerpRange(minInclusive, maxInclusive, value());
}

}  // namespace sd
