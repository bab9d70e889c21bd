/*
 * Compares elementCount with worked totals for several modes and rectangles.
 */
#include "device/element_count.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(ElementCount, FollowsTheReserveRule) {
    struct Case {
        int mode;
        int x1, y1, x2, y2;
        int expected;
    };
    // For 10 by 10, mode 12 gives 12 * 12 / 4 + 150 = 186 and mode 13 gives 144 + 150 = 294. The
    // mode 7 case swaps the corners.
    const Case cases[] = {
        {12, 0, 0, 10, 10, 186},
        {13, 0, 0, 10, 10, 294},
        {12, 0, 0, 80, 80, 1831},
        {13, 0, 0, 80, 80, 6874},
        {12, 0, 0, 25, 25, 332},
        {13, 0, 0, 25, 25, 879},
        {7, 10, 10, 0, 0, 186},
        {9, 0, 0, 10, 10, 186},
    };
    for (const Case& c : cases) EXPECT_EQ(elementCount(c.mode, c.x1, c.y1, c.x2, c.y2), c.expected) << c.mode;
}

}  // namespace
}  // namespace tessaro
