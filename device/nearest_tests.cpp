/*
 * Checks rounding to the nearest integer from a table of values: halves, ordinary fractions, both
 * ends of the int range, infinities and NaN.
 */
#include "device/nearest.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace tessaro {
namespace {

TEST(Nearest, HalvesGoToTheEvenNeighbourAndFarValuesClamp) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int expected;
    };
    // 2147483646.5 still lies below INT_MAX, so it is rounded, to the even neighbour. 2147483647.4
    // is already past it and is clamped before any rounding.
    const std::vector<Case> cases{
        {52.5, 52},
        {3.5, 4},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {-7.6, -8},
        {2147483646.5, 2147483646},
        {2147483647.4, INT_MAX},
        {2147483647.5, INT_MAX},  // its nearest integer lies past the range
        {-2147483648.5, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace tessaro
