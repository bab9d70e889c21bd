/*
 * Tests the drawing, modes and random numbers of ScreenDevice by reading back pixels, counting
 * those of one colour and looking at the changed rectangle. Most tests draw on one screen and
 * compare with numbers worked out by hand. The last one draws the same random shapes on two
 * devices, through the whole-pixel calls on one and the real-coordinate calls on the other, and
 * expects equal results after each round.
 */
#include "device/screen_device.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "tests/support/device/patterned_screen.h"
#include "tests/support/device/screen_fixture.h"

namespace tessaro {
namespace {

// The tests that set no mode count on s starting as a blank 640 x 480 screen of 16 colours;
// count(c) is the number of pixels in colour c.
struct Screen : testing::ScreenFixture {};

TEST_F(Screen, ModesHaveTheirSizesAndOthersAreRefused) {
    struct Case {
        int mode, w, h;
    };
    for (Case c : {Case{7, 320, 200}, {8, 640, 200}, {9, 640, 350}, {12, 640, 480}, {13, 320, 200}}) {
        s.setMode(c.mode);
        EXPECT_EQ(s.width(), c.w) << c.mode;
        EXPECT_EQ(s.height(), c.h) << c.mode;
    }
    for (int bad : {1, 2, 10, 11, 14, -1}) {
        try {
            s.setMode(bad);
            ADD_FAILURE() << "mode " << bad << " accepted";
        } catch (const DeviceError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

TEST_F(Screen, SetModeClearsTheScreen) {
    // Fills the whole screen, then sets a mode of the same size, so that only a real clearing can
    // bring every pixel back to 0.
    s.fillBox(0, 0, 639, 479, 4);
    s.setMode(12);
    EXPECT_EQ(count(0), 640 * 480);
}

TEST_F(Screen, RealCoordinatesRoundHalvesToEven) {
    // Rounding halves up would put the first pixel in column 53 and the third in row 1.
    s.setPixel(52.5, 3.5, 1);   // (52, 4)
    s.setPixel(53.5, 10.4, 2);  // (54, 10)
    s.setPixel(0.6, 0.5, 3);    // (1, 0)
    EXPECT_EQ(s.getPixel(52, 4), 1);
    EXPECT_EQ(s.getPixel(54, 10), 2);
    EXPECT_EQ(s.getPixel(1, 0), 3);
    EXPECT_EQ(count(0), 640 * 480 - 3);
}

TEST_F(Screen, ColourNumbersAreMaskedToTheMode) {
    // With 16 colours the mask is 15, so 31 becomes 15 and 16 becomes 0; with the 256 of mode 13
    // it is 255, and 0x1F3 becomes 0xF3.
    s.setPixel(1, 1, 0x1F);
    EXPECT_EQ(s.getPixel(1, 1), 15);
    s.setPixel(2, 1, 16);
    EXPECT_EQ(s.getPixel(2, 1), 0);
    s.setMode(13);
    s.setPixel(1, 1, 0x1F3);
    EXPECT_EQ(s.getPixel(1, 1), 0xF3);
}

TEST_F(Screen, BoxesTakeCornersInAnyOrderInclusive) {
    s.fillBox(12, 8, 10, 5, 9);
    // Columns 10 to 12 and rows 5 to 8, both ends included.
    EXPECT_EQ(count(9), 3 * 4);
    EXPECT_EQ(s.getPixel(10, 5), 9);
    EXPECT_EQ(s.getPixel(12, 8), 9);
    s.drawBox(30, 30, 20, 20, 14);
    // The outline is 11 pixels on a side; four sides of 11 less the four corners counted twice
    // make 40.
    EXPECT_EQ(count(14), 4 * 10);
    EXPECT_EQ(s.getPixel(25, 25), 0);
    EXPECT_EQ(s.getPixel(20, 25), 14);
    EXPECT_EQ(s.getPixel(30, 30), 14);
}

TEST_F(Screen, LinesIncludeBothEnds) {
    s.drawLine(0, 0, 4, 2, 5);
    EXPECT_EQ(s.getPixel(0, 0), 5);
    EXPECT_EQ(s.getPixel(4, 2), 5);
    // A slanted line has one pixel for each step along its longer axis, here columns 0 to 4.
    EXPECT_EQ(count(5), 5);
    s.drawLine(10, 10, 10, 10, 6);
    EXPECT_EQ(count(6), 1);
    s.drawLine(20, 10, 20, 5, 7);
    EXPECT_EQ(count(7), 6);
}

TEST_F(Screen, DrawingOffTheScreenIsClipped) {
    s.drawLine(-100, 240, 10000, 240, 3);
    EXPECT_EQ(count(3), 640);
    s.fillBox(600, 470, 700, 500, 4);
    EXPECT_EQ(count(4), 40 * 10);
    s.setPixel(-1, 5, 5);
    s.setPixel(640, 5, 5);
    // All four sides lie off the screen, so nothing may show. Were the corners clamped first, a
    // side would run down column 0 and the check at (0, 100) would find it.
    s.drawBox(-5, -5, 1e9, 1e9, 6);
    EXPECT_EQ(count(5), 0);
    EXPECT_EQ(s.getPixel(-3, -3), 0);
    EXPECT_EQ(s.getPixel(0, 100), 0);
}

TEST_F(Screen, DrawingWithoutAColourUsesTheTextColour) {
    s.setTextColor(11);
    s.setPixel(3, 3);
    EXPECT_EQ(s.getPixel(3, 3), 11);
}

TEST_F(Screen, FloodFillStopsAtTheBorderColour) {
    s.drawBox(10, 10, 20, 20, 15);
    s.setPixel(15, 15, 4);  // another colour inside is painted over
    s.floodFill(12, 12, 2, 15);
    // The inside of the box, columns and rows 11 to 19, with the pixel of colour 4 painted over.
    EXPECT_EQ(count(2), 9 * 9);
    EXPECT_EQ(s.getPixel(9, 9), 0);
    EXPECT_EQ(count(15), 40);
    // The paint colour equal to the region's colour still ends.
    s.floodFill(12, 12, 2, 15);
    EXPECT_EQ(count(2), 81);
    // A seed on the border colour paints nothing.
    s.floodFill(10, 10, 3, 15);
    EXPECT_EQ(count(3), 0);
}

TEST_F(Screen, FloodFillReachesAroundCorners) {
    // A U-shaped region: the fill must go down one arm and up the other.
    s.drawBox(0, 0, 30, 30, 15);
    // The wall ends at row 25, so rows 26 to 29 are the only way from the left half to the right.
    s.drawLine(15, 0, 15, 25, 15);
    s.floodFill(5, 5, 1, 15);
    EXPECT_EQ(s.getPixel(25, 5), 1);
    EXPECT_EQ(s.getPixel(15, 28), 1);
    EXPECT_EQ(s.getPixel(40, 40), 0);
}

TEST_F(Screen, ChangesAreTrackedAsOneDirtyRectangle) {
    Framebuffer& fb = const_cast<Framebuffer&>(s.framebuffer());
    // The device gives its framebuffer as const, but taking the changed rectangle alters it. The
    // first call discards what was recorded before this test's own drawing.
    fb.takeDirty();
    s.drawBox(100, 50, 113, 63, 3);
    s.setPixel(120, 70, 4);
    // The smallest rectangle around both shapes, its corners inclusive.
    EXPECT_EQ(fb.takeDirty(), (Rect{100, 50, 120, 70}));
    s.setPixel(120, 70, 4);  // unchanged pixel
    EXPECT_TRUE(fb.takeDirty().empty());
}

TEST_F(Screen, RandomNumbersAreRepeatableAndInRange) {
    s.seedRandom(36000);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i) first.push_back(s.randomUnit());
    s.seedRandom(36000);
    for (int i = 0; i < 100; ++i) {
        const double r = s.randomUnit();
        EXPECT_EQ(r, first[i]);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    // Seeds one apart differ in bit 16 of the state, and the odd multiplier keeps different states
    // different, so the first numbers cannot agree.
    s.seedRandom(36001);
    EXPECT_NE(s.randomUnit(), first[0]);
}

// The whole-pixel calls against the real ones on a second screen, over boxes
// from one pixel to wider than the screen, corners in either order, partly or
// wholly off it, colours past the mode's: the same pixels and the same
// changed rectangle, box by box.
TEST(WholePixelDrawing, DrawsWhatTheCallsOnRealCoordinatesDraw) {
    HeadlessFrontend frontA{KeyScript{}}, frontB{KeyScript{}};
    ScreenDevice fast(frontA), formula(frontB);
    auto& fastFb = const_cast<Framebuffer&>(fast.framebuffer());
    auto& formulaFb = const_cast<Framebuffer&>(formula.framebuffer());
    // A fixed seed, so that a failing round comes up again on the next run.
    std::mt19937 random(12);
    auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    for (int mode : {12, 13}) {
        fast.setMode(mode);
        formula.setMode(mode);
        const int w = fast.width(), h = fast.height();
        for (int round = 0; round < 400; ++round) {
            const int x1 = between(-40, w + 40), y1 = between(-40, h + 40), c = between(0, 1000);
            // Every tenth round stretches the width up to 900 pixels, more than the 640 of mode
            // 12; a negative offset puts the corners in reverse order.
            const int x2 = x1 + between(-45, 45) * (round % 10 == 0 ? 20 : 1), y2 = y1 + between(-10, 10);
            // Emptied on both sides, so that the comparison below covers this round's changes
            // alone. The pixels are not cleared and build up from round to round.
            fastFb.takeDirty();
            formulaFb.takeDirty();
            switch (round % 4) {
            case 0:
                fast.fillPixelBox(x1, y1, x2, y2, c);
                formula.fillBox(x1, y1, x2, y2, c);
                break;
            case 1:
                fast.setPixelAt(x1, y1, c);
                formula.setPixel(x1, y1, c);
                break;
            case 2: {
                // Boxes a pitch apart, to the right or the left, with gaps
                // between them or overlapping, the later on top.
                const int pitch = between(-12, 12), n = between(1, 20);
                std::vector<int> colours;
                for (int i = 0; i < n; ++i) colours.push_back(c + i * 37);
                // The remainder puts the first box's second corner within 39 pixels of the left
                // edge, often left of x1, which gives wide, reversed and overlapping boxes.
                fast.fillBoxRow(x1, y1, x2 % 40, y2, pitch, colours);
                for (int i = 0; i < n; ++i) formula.fillBox(x1 + i * pitch, y1, x2 % 40 + i * pitch, y2, colours[i]);
                break;
            }
            default: {
                // Rows of 1 to 100 pixels that may start left of the screen or run past its right
                // edge, with colours up to 300 to pass the mask of either mode.
                std::vector<int> colours(static_cast<size_t>(between(1, 100)));
                for (int& colour : colours) colour = between(0, 300);
                fast.setPixelRow(x1, y1, colours);
                for (size_t i = 0; i < colours.size(); ++i) formula.setPixel(x1 + static_cast<int>(i), y1, colours[i]);
            }
            }
            // ASSERT stops at the first difference, since every later round would draw on screens
            // that already differ.
            ASSERT_EQ(fastFb.dirty(), formulaFb.dirty()) << "round " << round << " mode " << mode;
            ASSERT_EQ(testing::screenPixels(fast), testing::screenPixels(formula))
                << "round " << round << " mode " << mode;
        }
    }
}

}  // namespace
}  // namespace tessaro
