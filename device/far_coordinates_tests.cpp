/*
 * Passes infinities, NaN and values beyond the int range to the drawing, reading, capturing and
 * putting calls of the screen. Shapes that cross the screen must paint just their visible part,
 * while points that lie off it must change nothing. The expected counts take the fixture's screen
 * to be 640 by 480.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "device/device_error.h"
#include "device/graphics_array.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/screen_fixture.h"

namespace tessaro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coordinates no int can hold, or just past the int range after rounding.
const std::vector<double> kFar{kInf, 1e300, 3e9, 2147483647.5};

struct FarCoordinates : testing::ScreenFixture {};

// Far corners and ends are clipped to the screen like near ones.
TEST_F(FarCoordinates, ShapesAcrossTheScreenAreClipped) {
    for (const double far : kFar) {
        SCOPED_TRACE(far);
        s.clearScreen();
        s.fillBox(-far, -far, far, far, 5);
        EXPECT_EQ(count(5), 640 * 480);

        s.clearScreen();
        s.drawLine(-far, 7, far, 7, 3);
        EXPECT_EQ(count(3), 640);
        EXPECT_EQ(s.getPixel(0, 7), 3);
        EXPECT_EQ(s.getPixel(639, 7), 3);

        s.clearScreen();
        s.drawLine(-far, -far, far, far, 2);
        // On the line x = y the screen's height runs out first, so 480 points show, not 640.
        EXPECT_EQ(count(2), 480) << "the diagonal through the origin";
        EXPECT_EQ(s.getPixel(479, 479), 2);

        s.clearScreen();
        s.drawBox(-far, -far, far, far, 4);
        EXPECT_EQ(count(0), 640 * 480) << "every side lies off the screen";
    }
}

// A point far off the screen, or NaN, paints nothing, reads as 0 and cannot
// be captured or put.
TEST_F(FarCoordinates, FarAndNaNPointsTouchNothing) {
    // NaN goes in once, the far values with both signs.
    std::vector<double> points{kNaN};
    for (const double far : kFar) {
        points.push_back(far);
        points.push_back(-far);
    }
    // With the whole screen in colour 1, a stray pixel of colour 6 lowers the count, and a read
    // that wrongly landed on the screen would give 1 instead of 0.
    s.fillBox(0, 0, 639, 479, 1);
    auto array = GraphicsArray::reserve(400);
    s.captureRect(0, 0, 9, 9, array);
    for (const double v : points) {
        SCOPED_TRACE(v);
        s.setPixel(v, v, 6);
        // One bad coordinate must be enough, even when the other is on the screen.
        s.setPixel(v, 100, 6);
        s.fillBox(v, v, v, v, 6);
        s.drawLine(v, v, v, v, 6);
        s.drawBox(v, v, v, v, 6);
        // No pixel has the border colour 6, so a seed pulled onto the screen would flood all of
        // it.
        s.floodFill(v, v, 6, 6);
        s.floodFill(v, 100, 6, 6);
        EXPECT_EQ(count(1), 640 * 480);
        EXPECT_EQ(s.getPixel(v, v), 0);
        EXPECT_EQ(s.getPixel(100, v), 0);
        // False only for NaN, which skips the capture and put checks.
        if (v == v) {
            auto into = GraphicsArray::reserve(400);
            EXPECT_THROW(s.captureRect(-v, 0, 9, 9, into), DeviceError);
            EXPECT_THROW(s.captureRect(0, 0, 9, v, into), DeviceError);
            // The array holds a valid 10 by 10 image, so the position is what gets refused.
            EXPECT_THROW(s.putImage(v, 0, array, PutManner::Pset), DeviceError);
            EXPECT_THROW(s.putImage(0, v, array, PutManner::Xor), DeviceError);
        }
    }
}

}  // namespace
}  // namespace tessaro
