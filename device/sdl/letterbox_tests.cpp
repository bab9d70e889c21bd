#include "device/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(Letterbox, FitsTheLargestCentredFourByThreeBox) {
    struct Case {
        int w, h;
        PictureBox box;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},  // exact: nothing to bar
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  // wide window: bars left and right
        {800, 800, {0, 100, 800, 600}},      // tall window: bars above and below
        {641, 480, {0, 0, 640, 480}},        // an odd column left over goes right
        {643, 480, {1, 0, 640, 480}},
        {640, 200, {187, 0, 266, 200}},  // 200 * 4 / 3 rounds down
        {1, 1, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.box) << c.w << "x" << c.h;
}

TEST(Letterbox, NoWindowAreaGivesAnEmptyBox) {
    EXPECT_EQ(letterbox(0, 480), PictureBox{});
    EXPECT_EQ(letterbox(640, 0), PictureBox{});
    EXPECT_EQ(letterbox(-5, -5), PictureBox{});
}

}  // namespace
}  // namespace tessaro
