#include "device/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(FramePacer, DeadlinesStayOnAFixedGridWhateverTheWorkTakes) {
    FramePacer pacer(50.0, 10.0);  // frames at 10.02, 10.04, ...
    EXPECT_NEAR(pacer.secondsLeft(10.005), 0.015, 1e-9);
    // The caller wakes a little late each time; the next deadline is still
    // a period after the previous one, not after the wake-up.
    pacer.frameDone(10.023);
    EXPECT_NEAR(pacer.secondsLeft(10.030), 0.010, 1e-9);
    pacer.frameDone(10.0401);
    EXPECT_NEAR(pacer.secondsLeft(10.0401), 0.0199, 1e-9);
    EXPECT_EQ(pacer.secondsLeft(10.07), 0.0);
}

TEST(FramePacer, FallingBehindRestartsFromNow) {
    FramePacer pacer(60.0, 0.0);
    pacer.frameDone(1.0);  // a second of work: no burst of missed frames
    EXPECT_NEAR(pacer.secondsLeft(1.0), 1.0 / 60, 1e-9);
    pacer.frameDone(1.0 + 1.0 / 60);
    EXPECT_NEAR(pacer.secondsLeft(1.0 + 1.0 / 60), 1.0 / 60, 1e-9);
}

TEST(FramePacer, RateFromTheDisplayOrSixty) {
    EXPECT_EQ(paceRate(75), 75.0);
    EXPECT_EQ(paceRate(144), 144.0);
    EXPECT_EQ(paceRate(0), 60.0);
    EXPECT_EQ(paceRate(1), 60.0);
    EXPECT_NEAR(FramePacer(0.0).period(), 1.0 / 60, 1e-12);
}

}  // namespace
}  // namespace tessaro
