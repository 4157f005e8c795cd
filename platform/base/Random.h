#pragma once
// Seeded random numbers, identical on every platform and standard library for a given seed
// (xoshiro128** seeded through splitmix64; no std distributions). Ranges follow Unity's
// Random.Range.
#include <array>
#include <cstdint>

namespace sd {

class Random {
public:
    explicit Random(uint64_t seed = 0) { this->seed(seed); }
    void seed(uint64_t seed);

    // 32 uniformly random bits.
    uint32_t nextU32();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform float between the two, both ends included; when maxInclusive < minInclusive the
    // value still lies between them.
    float range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float value();

    // The mappings used above, exposed for tests: 32 random bits to [0, 1] (0 -> 0, all ones -> 1),
    // and a unit value to the float range (unit 0 -> min, unit 1 -> max exactly).
    static float unitFromBits(uint32_t bits);
    static float lerpRange(float minInclusive, float maxInclusive, float unit);

private:
    std::array<uint32_t, 4> s_{};
};

}  // namespace sd
