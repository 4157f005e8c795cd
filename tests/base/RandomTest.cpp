/*
 * Pins down the random number generator: its exact output for given seeds and the bounds of its
 * integer and float ranges. The first tests fix the raw sequence and show that equal seeds stay in
 * step through mixed kinds of draw. The later ones check ranges at their edge values and then over
 * many seeded draws, so a failure repeats identically on each run. Draws advance the generator's
 * state, so the order of calls within a test matters.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace sd {
namespace {

std::vector<uint32_t> draw(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.nextU32());
    return out;
}

// Reference outputs of xoshiro128** seeded through splitmix64, computed independently; a change
// here breaks saved replays and scripted runs on every platform.
TEST(Random, KnownSequence) {
    Random zero;
    EXPECT_EQ(draw(zero, 6), (std::vector<uint32_t>{0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405, 0x5c95a8da,
                                                    0x60dea056}));
    Random r(42);
    EXPECT_EQ(draw(r, 6), (std::vector<uint32_t>{0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6, 0xa66be2a9,
                                                 0x9844904e}));
}

TEST(Random, SameSeedSameSequence) {
    Random a(12345), b(12345), c(12346);
    const auto first = draw(a, 100);
    EXPECT_EQ(first, draw(b, 100));
    EXPECT_NE(first, draw(c, 100));
    a.seed(12345);
    EXPECT_EQ(first, draw(a, 100));
    Random x(7), y(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(x.range(0, 1000), y.range(0, 1000));
        ASSERT_EQ(x.range(-2.5f, 7.0f), y.range(-2.5f, 7.0f));
        ASSERT_EQ(x.value(), y.value());
    }
}

TEST(Random, IntRangeExcludesMax) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 100000; ++i) {
        const int v = r.range(7, 29);  // the "random integer from 7 to 28" of the stunt levels
        ASSERT_GE(v, 7);
        ASSERT_LT(v, 29);
        seen.insert(v);
    }
    // 29 - 7 = 22 possible values; at 100000 draws each should turn up about 4500 times, so a
    // missing one means it cannot be reached.
    EXPECT_EQ(seen.size(), 22u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(r.range(3, 4), 3);
        // The width INT_MAX - INT_MIN is 2^32 - 1, which does not fit a signed int, so this draw
        // exercises the range arithmetic at its widest.
        const int wide = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const int neg = r.range(-10, -5);
        ASSERT_GE(neg, -10);
        ASSERT_LT(neg, -5);
    }
}

TEST(Random, IntRangeWithMaxNotAboveMinReturnsMin) {
    Random r(3);
    // A second generator with the same seed tells the first output without advancing r.
    const auto before = Random(3).nextU32();
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(7, 3), 7);
    EXPECT_EQ(r.range(-1, -9), -1);
    EXPECT_EQ(r.nextU32(), before);  // no numbers were used
}

TEST(Random, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0f);
    // The low eight bits do not count: 0xFF still gives 0, and 0x100 is the first input above it.
    EXPECT_EQ(Random::unitFromBits(0xFFu), 0.0f);
    EXPECT_GT(Random::unitFromBits(0x100u), 0.0f);
    EXPECT_EQ(Random::lerpRange(0.9f, 1.4f, 1.0f), 1.4f);
    EXPECT_EQ(Random::lerpRange(0.9f, 1.4f, 0.0f), 0.9f);
    EXPECT_EQ(Random::lerpRange(-180.0f, 180.0f, 1.0f), 180.0f);
    EXPECT_EQ(Random::lerpRange(5.0f, 1.0f, 1.0f), 1.0f);

    Random r(9);
    float lo = 2, hi = -1;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.range(-45.0f, 0.0f);
        ASSERT_GE(v, -45.0f);
        ASSERT_LE(v, 0.0f);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // Of 200000 even draws about 20 should fall within 1e-4 of each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(Random, FloatRangeWithMaxBelowMinStaysBetween) {
    Random r(11);
    float lo = 10, hi = -10;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(5.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 5.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The span is 4, so 0.01 at either end is 1/400 of it: about 25 of the 10000 draws.
    EXPECT_LT(lo, 1.01f);
    EXPECT_GT(hi, 4.99f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace sd
