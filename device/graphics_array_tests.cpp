#include "device/graphics_array.h"

#include <gtest/gtest.h>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/patterned_screen.h"

namespace tessaro {
namespace {

using testing::screenPixels;

struct Arrays : ::testing::Test {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};

    // Fills a rectangle with a pattern that uses every colour bit.
    void pattern(int x0, int y0, int w, int h, int salt = 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.setPixel(x0 + x, y0 + y, (x * 7 + y * 13 + salt) % 256);
    }
    std::vector<uint8_t> pixels() const { return screenPixels(s); }
};

std::vector<int16_t> head(const GraphicsArray& a, size_t n) {
    return {a.elements.begin(), a.elements.begin() + static_cast<long>(n)};
}

TEST_F(Arrays, WorkedExamplesHaveTheExactLayout) {
    const int top[] = {1, 2, 15}, bottom[] = {0, 4, 8};
    for (int mode : {12, 13}) {
        s.setMode(mode);
        for (int i = 0; i < 3; ++i) {
            s.setPixel(5 + i, 7, top[i]);
            s.setPixel(5 + i, 8, bottom[i]);
        }
        auto a = GraphicsArray::reserve(10);
        s.captureRect(7, 8, 5, 7, a);  // corners in any order
        if (mode == 12) {
            EXPECT_EQ(head(a, 6), (std::vector<int16_t>{3, 2, 24736, 8224, 0, 8256}));
        } else {
            EXPECT_EQ(head(a, 5), (std::vector<int16_t>{24, 2, 513, 15, 2052}));
        }
        EXPECT_EQ(a.elements[6], 0) << "past the image the array stays 0";
    }
}

TEST_F(Arrays, OnePixelAndNinePixelRows) {
    s.setMode(12);
    s.setPixel(0, 0, 9);
    auto one = GraphicsArray::reserve(4);
    s.captureRect(0, 0, 0, 0, one);
    EXPECT_EQ(head(one, 4), (std::vector<int16_t>{1, 1, 128, -32768}));

    s.setPixel(8, 0, 1);  // the ninth pixel, colour 1: plane 0 only
    auto nine = GraphicsArray::reserve(8);
    s.captureRect(0, 0, 8, 0, nine);
    EXPECT_EQ(nine.elements[0], 9);
    // Plane 0 row: bytes 80 80 (pixel 0 and pixel 8), element 2 = 0x8080.
    EXPECT_EQ(static_cast<uint16_t>(nine.elements[2]), 0x8080);
    // Plane 3 row: pixel 0 only, bytes 80 00.
    EXPECT_EQ(static_cast<uint16_t>(nine.elements[5]), 0x0080);
}

TEST_F(Arrays, OddMode13RowsContinueInTheHighByte) {
    s.setMode(13);
    s.setPixel(0, 0, 0x11);
    s.setPixel(0, 1, 0x22);
    auto a = GraphicsArray::reserve(4);
    s.captureRect(0, 0, 0, 1, a);
    EXPECT_EQ(head(a, 3), (std::vector<int16_t>{8, 2, 0x2211}));
}

TEST_F(Arrays, CaptureMatchesPerPixelReadsAndPutRestores) {
    for (int mode : {7, 9, 12, 13}) {
        s.setMode(mode);
        for (int w : {1, 7, 8, 9, 17, 31}) {
            for (int h : {1, 3}) {
                s.clearScreen();
                pattern(10, 10, w, h, w);
                auto a = GraphicsArray::reserve(4 + h * 32 + 4);
                s.captureRect(10, 10, 10 + w - 1, 10 + h - 1, a);
                const auto before = pixels();
                s.fillBox(0, 0, s.width(), s.height(), 0);
                s.putImage(10, 10, a, PutManner::Pset);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(s.getPixel(10 + x, 10 + y), (x * 7 + y * 13 + w) % (mode == 13 ? 256 : 16))
                            << "mode " << mode << " w " << w << " at " << x << "," << y;
                s.fillBox(0, 0, s.width(), s.height(), 0);
                pattern(10, 10, w, h, w);
                s.putImage(10, 10, a, PutManner::Pset);
                EXPECT_EQ(pixels(), before);
            }
        }
    }
}

// 4 bytes of sizes and ten rows of four 3-byte plane rows.
int elementsFor20x10() {
    return (4 + 10 * 4 * 3) / 2;
}

TEST_F(Arrays, XorTwiceRestoresAndXorOverBlackReproduces) {
    s.setMode(12);
    pattern(40, 40, 20, 10);
    auto a = GraphicsArray::reserve(elementsFor20x10());
    s.captureRect(40, 40, 59, 49, a);
    pattern(100, 100, 30, 30, 5);
    const auto before = pixels();
    s.putImage(105, 105, a, PutManner::Xor);
    EXPECT_NE(pixels(), before);
    s.putImage(105, 105, a, PutManner::Xor);
    EXPECT_EQ(pixels(), before);

    s.fillBox(200, 200, 219, 209, 0);
    s.putImage(200, 200, a, PutManner::Xor);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(s.getPixel(200 + x, 200 + y), s.getPixel(40 + x, 40 + y));
}

TEST_F(Arrays, FailuresAreError5AndChangeNothing) {
    s.setMode(12);
    pattern(0, 0, 50, 50);
    const auto before = pixels();
    auto expect5 = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const DeviceError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    };
    auto small = GraphicsArray::reserve(5);  // 10 bytes for a 2x2 image needing 12
    expect5([&] { s.captureRect(0, 0, 1, 1, small); });
    EXPECT_EQ(small.elements, std::vector<int16_t>(5, 0)) << "nothing stored";
    auto offScreen = GraphicsArray::reserve(100);
    expect5([&] { s.captureRect(630, 0, 640, 5, offScreen); });

    auto good = GraphicsArray::reserve(100);
    s.captureRect(0, 0, 9, 9, good);
    expect5([&] { s.putImage(631, 0, good, PutManner::Pset); });
    expect5([&] { s.putImage(-1, 0, good, PutManner::Xor); });
    auto zero = GraphicsArray::reserve(100);
    expect5([&] { s.putImage(0, 0, zero, PutManner::Pset); });
    auto truncated = good;
    truncated.elements.resize(10);
    expect5([&] { s.putImage(0, 0, truncated, PutManner::Pset); });
    EXPECT_EQ(pixels(), before);
    s.putImage(630, 470, good, PutManner::Pset);  // the last fitting corner
}

}  // namespace
}  // namespace tessaro
