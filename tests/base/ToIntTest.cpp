/*
 * Checks the conversions from floating point to int where a plain cast gives no defined result,
 * and their rounding on ordinary values. One table runs through all four rounding directions; a
 * second test covers the conversion that yields a value only for whole numbers an int can hold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/ToInt.h"

namespace sd {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values a plain cast leaves undefined come out defined; the rest round like std::.
TEST(ToInt, NonFiniteAndOutOfRangeValuesStopAtTheIntRange) {
    struct Case {
        double v;
        int trunc, floor, ceil, round;
    };
    const Case cases[] = {
        {kNaN, 0, 0, 0, 0},
        {kInf, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-kInf, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {1e300, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-3.4e38, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {2147483647.5, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-2147483648.5, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {2.5, 2, 2, 3, 3},
        {-2.5, -2, -3, -2, -3},
        {-0.4, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(toInt(c.v), c.trunc);
        EXPECT_EQ(floorToInt(c.v), c.floor);
        EXPECT_EQ(ceilToInt(c.v), c.ceil);
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        EXPECT_EQ(roundToInt(c.v), c.round);
    }
    EXPECT_EQ(toInt(std::numeric_limits<float>::infinity()), INT_MAX);
}

TEST(ToInt, ExactIntOnlyForWholeNumbersInRange) {
    EXPECT_EQ(exactInt(42.0), 42);
    EXPECT_EQ(exactInt(-2147483648.0), INT_MIN);
    // The limits are not symmetric: -2147483648 is INT_MIN itself, while 2147483648 is one above
    // INT_MAX.
    EXPECT_FALSE(exactInt(2147483648.0));
    EXPECT_FALSE(exactInt(0.5));
    EXPECT_FALSE(exactInt(kNaN));
    EXPECT_FALSE(exactInt(kInf));
}

}  // namespace
}  // namespace sd
