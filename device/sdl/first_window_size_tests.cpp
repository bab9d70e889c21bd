#include "device/sdl/first_window_size.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessaro {
namespace {

TEST(FirstWindowSize, WithoutAScaleTakesTheLargestWholeOneWithinTwoThirdsOfTheDisplay) {
    struct Case {
        int pictureWidth;
        PixelSize display;
        PixelSize window;
    };
    const Case cases[] = {
        {640, {3840, 2160}, {1920, 1440}},  // the height decides: 4 x 480 is more than 1440
        {320, {3840, 2160}, {1920, 1440}},
        {640, {1920, 1080}, {640, 480}},
        {320, {1920, 1080}, {960, 720}},  // exactly two thirds of the height fits
        {640, {2560, 1440}, {1280, 960}},
        {320, {2560, 1440}, {1280, 960}},
        {640, {1366, 768}, {640, 480}},  // a scale below 1 is never taken
        {320, {1366, 768}, {640, 480}},
        {640, {640, 480}, {640, 480}},
        {320, {640, 480}, {320, 240}},
        {320, {1440, 2560}, {960, 720}},  // a screen turned upright: the width decides
        {640, {7680, 4320}, {3840, 2880}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstWindowSize(c.pictureWidth, 0, c.display, c.display), c.window)
            << c.pictureWidth << " on " << c.display.width << "x" << c.display.height;
    }
}

TEST(FirstWindowSize, TheFittingScaleIsAtLeastOneAndHasALimit) {
    EXPECT_EQ(fittingScale(640, {100, 100}), 1);
    EXPECT_EQ(fittingScale(640, {0, 0}), 1);
    EXPECT_EQ(fittingScale(0, {3840, 2160}), 1);
    EXPECT_EQ(fittingScale(320, {2000000000, 2000000000}), 64);
    // Just under two thirds: one scale less.
    EXPECT_EQ(fittingScale(320, {1920, 1079}), 2);
    EXPECT_EQ(fittingScale(320, {1439, 1080}), 2);
}

TEST(FirstWindowSize, AGivenScaleWinsOverTheDisplay) {
    EXPECT_EQ(firstWindowSize(640, 1, PixelSize{3840, 2160}, PixelSize{3840, 2160}), (PixelSize{640, 480}));
    EXPECT_EQ(firstWindowSize(320, 2, PixelSize{3840, 2160}, PixelSize{3840, 2160}), (PixelSize{640, 480}));
    // Larger than two thirds, as asked.
    EXPECT_EQ(firstWindowSize(640, 2, PixelSize{1920, 1080}, PixelSize{1920, 1080}), (PixelSize{1280, 960}));
}

TEST(FirstWindowSize, AWindowLargerThanTheUsableAreaIsShrunkToFitIt) {
    // --scale 3 on a 640 x 480 screen, and a panel taking part of a 1920 x 1080 one.
    EXPECT_EQ(firstWindowSize(640, 3, PixelSize{640, 480}, PixelSize{640, 480}), (PixelSize{640, 480}));
    EXPECT_EQ(firstWindowSize(320, 5, PixelSize{1920, 1080}, PixelSize{1920, 1040}), (PixelSize{1386, 1040}));
    // The two thirds are of the whole display; the usable area only shrinks.
    EXPECT_EQ(firstWindowSize(320, 0, PixelSize{1920, 1080}, PixelSize{1920, 1040}), (PixelSize{960, 720}));
    EXPECT_EQ(firstWindowSize(640, 0, PixelSize{640, 480}, PixelSize{600, 400}), (PixelSize{533, 400}));
}

TEST(FirstWindowSize, AnUnknownDisplayGetsAPicture640Wide) {
    EXPECT_EQ(firstWindowSize(640, 0, std::nullopt, std::nullopt), (PixelSize{640, 480}));
    EXPECT_EQ(firstWindowSize(320, 0, std::nullopt, std::nullopt), (PixelSize{640, 480}));
    EXPECT_EQ(firstWindowSize(320, 0, PixelSize{0, 0}, std::nullopt), (PixelSize{640, 480}));
    EXPECT_EQ(firstWindowSize(320, 3, std::nullopt, std::nullopt), (PixelSize{960, 720}));
}

}  // namespace
}  // namespace tessaro
