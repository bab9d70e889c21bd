#pragma once

#include <gtest/gtest.h>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

namespace tessaro::testing {

// A screen in mode 12 on a front end with no keys, for tests of drawing.
struct ScreenFixture : ::testing::Test {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};
    void SetUp() override { s.setMode(12); }

    // How many pixels of the screen have the colour.
    int count(int colour) const {
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += s.getPixel(x, y) == colour;
        return n;
    }
};

}  // namespace tessaro::testing
