/*
 * Reads pixels back from the fixture's screen to check drawCircle, and checks defaultCircleAspect
 * by its numbers alone. The picture test turns the top left corner of the screen into rows of
 * digits, so a failure prints as two pictures to compare.
 */
#include "device/circle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_error.h"
#include "device/styled_line.h"
#include "tests/support/device/screen_fixture.h"

namespace tessaro {
namespace {

using CircleTest = testing::ScreenFixture;

// Colours 0 to 9 come out as their digits; a higher one would give the characters after '9', such
// as ':' for 10.
std::vector<std::string> grid(const ScreenDevice& s, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += static_cast<char>('0' + s.getPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// The pixels PC-BASIC draws for CIRCLE (4,4),3,1,,,1 and LINE (10,0)-(17,3),2.
TEST_F(CircleTest, CircleAndLineArePcBasicsPixels) {
    // The aspect is given, so the mode's pixel shape has no say: radius 3 about (4, 4) reaches
    // columns and rows 1 to 7.
    drawCircle(s, 4, 4, {3, {}, {}, 1.0}, 1);
    drawStyledLine(s, 10, 0, 17, 3, 2);
    const std::vector<std::string> expected{
        "0000000000220000000",
        "0001110000002200000",
        "0010001000000022000",
        "0100000100000000220",
        "0100000100000000000",
        "0100000100000000000",
        "0010001000000000000",
        "0001110000000000000",
    };
    EXPECT_EQ(grid(s, 19, 8), expected);
}

TEST_F(CircleTest, RefusesANegativeRadiusAndAnAngleOutOfRange) {
    EXPECT_THROW(drawCircle(s, 10, 10, {-1, {}, {}, {}}, 1), DeviceError);
    // 7.0 is past 2 pi, about 6.283.
    EXPECT_THROW(drawCircle(s, 10, 10, {5, 7.0, {}, {}}, 1), DeviceError);
    // A refused circle must leave no pixel behind.
    EXPECT_EQ(count(1), 0);
}

TEST_F(CircleTest, DefaultAspectLooksRoundOnAFourByThreeScreen) {
    EXPECT_DOUBLE_EQ(defaultCircleAspect(640, 480), 1.0);
    // 800 / 960, about 0.833.
    EXPECT_DOUBLE_EQ(defaultCircleAspect(320, 200), 200.0 * 4 / (320 * 3));
}

}  // namespace
}  // namespace tessaro
