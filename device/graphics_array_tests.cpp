/*
 * Pins down the element layout of captured screen rectangles and how they are drawn back. Arrays
 * worked out by hand fix the byte and plane order, round trips show that capture and put undo each
 * other, and failing calls must leave screen and array untouched. The parameterised tests then
 * compare captureRect and putImage, which handle eight pixels at a time, with slow references that
 * go bit by bit. A graphics mode has to be set before either call, since it decides the bits per
 * pixel and planes and mode 0 is refused.
 */
#include "device/graphics_array.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/patterned_screen.h"

namespace tessaro {
namespace {

using testing::screenPixels;

// The front end is declared before the device because members are built in that order and the
// device is constructed with a reference to it.
struct Arrays : ::testing::Test {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};

    // Fills a rectangle with a pattern that uses every colour bit.
    void pattern(int x0, int y0, int w, int h, int salt = 0) {
        // The steps 7 and 13 make neighbours differ in both directions, so swapped rows or shifted
        // columns show up. The salt gives a second picture unlike the first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.setPixel(x0 + x, y0 + y, (x * 7 + y * 13 + salt) % 256);
    }
    std::vector<uint8_t> pixels() const { return screenPixels(s); }
};

// The array must hold at least n elements; nothing here checks it.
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
            // Each plane row is one byte, first pixel in bit 7. Colours 1, 2, 15 give plane bytes
            // A0, 60, 20, 20, which pair low byte first into 0x60A0 = 24736 and 0x2020 = 8224.
            // Colours 0, 4, 8 give 00, 00, 40, 20, hence 0 and 0x2040 = 8256.
            EXPECT_EQ(head(a, 6), (std::vector<int16_t>{3, 2, 24736, 8224, 0, 8256}));
        } else {
            // With 8 bits a pixel the width is 3 * 8 = 24, and the colours are stored as they are:
            // bytes 1, 2, 15, 0, 4, 8 pair into 0x0201 = 513, 0x000F = 15 and 0x0804 = 2052.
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
    // Colour 9 sets planes 0 and 3, so the bytes are 80 00 00 80. The last one lands in a high
    // byte and makes element 3 negative: 0x8000 is -32768.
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

// Rows are not padded to whole elements: the second one-byte row shares element 2 with the first.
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
        // The widths lie around multiples of 8, where a plane row gains a byte and its last byte
        // is only partly used.
        for (int w : {1, 7, 8, 9, 17, 31}) {
            for (int h : {1, 3}) {
                s.clearScreen();
                pattern(10, 10, w, h, w);
                auto a = GraphicsArray::reserve(4 + h * 32 + 4);
                s.captureRect(10, 10, 10 + w - 1, 10 + h - 1, a);
                const auto before = pixels();
                s.fillBox(0, 0, s.width(), s.height(), 0);
                s.putImage(10, 10, a, PutManner::Pset);
                // The colours are compared modulo 16 outside mode 13, as only four bits of each
                // pixel exist there.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(s.getPixel(10 + x, 10 + y), (x * 7 + y * 13 + w) % (mode == 13 ? 256 : 16))
                            << "mode " << mode << " w " << w << " at " << x << "," << y;
                s.fillBox(0, 0, s.width(), s.height(), 0);
                pattern(10, 10, w, h, w);
                // Putting the image over its own source must change nothing, anywhere on the
                // screen.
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
    // These 62 elements are exactly what the image needs, so this also shows that an array with no
    // room to spare is accepted.
    auto a = GraphicsArray::reserve(elementsFor20x10());
    s.captureRect(40, 40, 59, 49, a);
    pattern(100, 100, 30, 30, 5);
    const auto before = pixels();
    s.putImage(105, 105, a, PutManner::Xor);
    // Without this check, a put that drew nothing would pass the comparison after the second one.
    EXPECT_NE(pixels(), before);
    s.putImage(105, 105, a, PutManner::Xor);
    EXPECT_EQ(pixels(), before);

    // Black is colour 0, and XOR with 0 leaves the image's own colours.
    s.fillBox(200, 200, 219, 209, 0);
    s.putImage(200, 200, a, PutManner::Xor);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(s.getPixel(200 + x, 200 + y), s.getPixel(40 + x, 40 + y));
}

TEST_F(Arrays, FailuresAreError5AndChangeNothing) {
    s.setMode(12);
    pattern(0, 0, 50, 50);
    const auto before = pixels();
    // Fails if the call returns normally or reports another number; an exception of another type
    // leaves the lambda and fails the test as well.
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
    // The size check comes before the width and height are stored, so even elements 0 and 1 stay
    // 0.
    EXPECT_EQ(small.elements, std::vector<int16_t>(5, 0)) << "nothing stored";
    auto offScreen = GraphicsArray::reserve(100);
    expect5([&] { s.captureRect(630, 0, 640, 5, offScreen); });

    auto good = GraphicsArray::reserve(100);
    s.captureRect(0, 0, 9, 9, good);
    // The image is 10 pixels wide, so from 631 it would end at column 640, one past the last.
    expect5([&] { s.putImage(631, 0, good, PutManner::Pset); });
    expect5([&] { s.putImage(-1, 0, good, PutManner::Xor); });
    // An array that was reserved but never captured into has width 0, which is refused.
    auto zero = GraphicsArray::reserve(100);
    expect5([&] { s.putImage(0, 0, zero, PutManner::Pset); });
    auto truncated = good;
    // The sizes still say 10 x 10, which needs 4 + 10 * 4 * 2 = 84 bytes, but 10 elements hold
    // only 20.
    truncated.elements.resize(10);
    expect5([&] { s.putImage(0, 0, truncated, PutManner::Pset); });
    EXPECT_EQ(pixels(), before);
    s.putImage(630, 470, good, PutManner::Pset);  // the last fitting corner
}

// The layout as it is defined, a pixel and a bit at a time: what a capture of
// the rectangle from (left, top), w x h, must store in an array of n
// elements that held `before`.
std::vector<int16_t> referenceCapture(const Framebuffer& fb, int bits, int planeCount, int left, int top, int w, int h,
                                      std::vector<int16_t> array) {
    // Even bytes are the low half of an element and odd ones the high half, so byte 5 is the high
    // half of element 2. The other half is kept, which matters when an image ends in the middle of
    // an element.
    auto setByte = [&](size_t i, uint8_t v) {
        auto e = static_cast<uint16_t>(array[i / 2]);
        e = i % 2 == 0 ? static_cast<uint16_t>((e & 0xFF00) | v) : static_cast<uint16_t>((e & 0x00FF) | (v << 8));
        array[i / 2] = static_cast<int16_t>(e);
    };
    const size_t rowBytes = (static_cast<size_t>(w) * bits + 7) / 8;
    array[0] = static_cast<int16_t>(w * bits);
    array[1] = static_cast<int16_t>(h);
    // The first four bytes are the two size elements.
    size_t at = 4;
    for (int y = top; y < top + h; ++y) {
        if (bits == 8) {
            for (int x = 0; x < w; ++x) setByte(at++, fb.at(left + x, y));
            continue;
        }
        // Within each screen row, all of plane 0 comes first, then plane 1 and so on, before the
        // next row starts.
        for (int plane = 0; plane < planeCount; ++plane)
            for (size_t b = 0; b < rowBytes; ++b) {
                uint8_t v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const size_t x = b * 8 + bit;
                    // The width test comes first so that no pixel beyond the rectangle is read;
                    // the bits left over in the last byte stay 0.
                    if (x < static_cast<size_t>(w) && (fb.at(left + static_cast<int>(x), y) >> plane & 1))
                        v |= static_cast<uint8_t>(0x80 >> bit);
                }
                setByte(at++, v);
            }
    }
    return array;
}

// putImage as it is defined: each pixel's colour gathered bit by bit from
// its planes and written with put(), on a copy of the screen.
Framebuffer referencePut(Framebuffer fb, int bits, int planeCount, int left, int top, const GraphicsArray& a,
                         PutManner manner) {
    auto byteAt = [&](size_t i) {
        const auto e = static_cast<uint16_t>(a.elements[i / 2]);
        return static_cast<uint8_t>(i % 2 == 0 ? e & 0xFF : e >> 8);
    };
    const int w = a.elements[0] / bits, h = a.elements[1];
    const size_t rowBytes = (static_cast<size_t>(w) * bits + 7) / 8;
    size_t at = 4;
    for (int row = 0; row < h; ++row) {
        // Starts at 0 because each plane only adds its own bit to the colour.
        std::vector<uint8_t> colours(static_cast<size_t>(w), 0);
        if (bits == 8) {
            for (int i = 0; i < w; ++i) colours[i] = byteAt(at++);
        } else {
            for (int plane = 0; plane < planeCount; ++plane)
                for (size_t b = 0; b < rowBytes; ++b) {
                    const uint8_t v = byteAt(at++);
                    for (int bit = 0; bit < 8; ++bit) {
                        const size_t i = b * 8 + bit;
                        // Bits past the width are skipped: the random arrays have noise there, and
                        // it must not reach the screen.
                        if (i < static_cast<size_t>(w) && (v & (0x80 >> bit)))
                            colours[i] |= static_cast<uint8_t>(1 << plane);
                    }
                }
        }
        for (int i = 0; i < w; ++i) {
            const uint8_t old = fb.at(left + i, top + row), c = colours[i];
            const int put = manner == PutManner::Xor   ? old ^ c
                            : manner == PutManner::And ? old & c
                            : manner == PutManner::Or  ? old | c
                                                       : c;
            // put records a change only where the colour differs, so the result's dirty rectangle
            // is the smallest one around the pixels that really changed.
            fb.put(left + i, top + row, static_cast<uint8_t>(put));
        }
    }
    return fb;
}

std::vector<uint8_t> pixelsOf(const Framebuffer& fb) {
    std::vector<uint8_t> v;
    for (int y = 0; y < fb.height(); ++y) v.insert(v.end(), fb.row(y), fb.row(y) + fb.width());
    return v;
}

// Takes the screen's changes at every frame, as a window would.
struct ChangeTakingFrontend : HeadlessFrontend {
    ChangeTakingFrontend() : HeadlessFrontend(KeyScript{}) {}
    // Afterwards taken holds what changed since the previous frame, and the screen's own record is
    // empty.
    void presentFrame(Framebuffer& screen) override { taken = screen.takeDirty(); }
    Rect taken;
};

// The parameter is the screen mode and also the random seed, so each mode repeats its own sequence
// of rectangles.
struct ArraysAgainstReference : ::testing::TestWithParam<int> {
    ChangeTakingFrontend frontend;
    ScreenDevice s{frontend};
    std::mt19937 random{static_cast<unsigned>(GetParam())};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // A random width that is often just under, at or over a multiple of 8.
    int width() {
        // A third of the draws give 8k - 1, 8k or 8k + 1 for k from 1 to 6, such as 15, 16 or 17;
        // the others give 1 to 70.
        const int w = below(3) == 0 ? 8 * (1 + below(6)) + below(3) - 1 : 1 + below(70);
        return std::min(w, s.width());
    }
    // Elements for a w x h image with a few to spare, all random.
    std::vector<int16_t> noise(int w, int h) {
        const size_t bytes = 4 + static_cast<size_t>(h) * s.planes() * ((w * s.bitsPerPixel() + 7) / 8);
        // The extra 1 rounds up an odd byte count: one pixel in mode 13 needs 5 bytes, and 5 / 2 +
        // 1 gives the 3 elements that hold them.
        std::vector<int16_t> v(bytes / 2 + 1 + static_cast<size_t>(below(4)));
        for (auto& e : v) e = static_cast<int16_t>(below(65536) - 32768);
        return v;
    }
};

// Random rectangles of random pictures, into arrays full of noise: every
// element the reference stores is stored, and every one past it kept.
TEST_P(ArraysAgainstReference, CaptureStoresTheReferenceBytes) {
    s.setMode(GetParam());
    testing::fillPattern(s);
    for (int y = 0; y < s.height(); y += 3)
        for (int x = 0; x < s.width(); x += 1 + below(5)) s.setPixel(x, y, below(256));
    for (int round = 0; round < 200; ++round) {
        const int w = width(), h = 1 + below(20);
        // The 1 added lets the rectangle touch the right and bottom edges, and keeps below's
        // argument positive when it is as wide as the screen.
        const int left = below(s.width() - w + 1), top = below(s.height() - h + 1);
        GraphicsArray a;
        a.elements = noise(w, h);
        const auto expected =
            referenceCapture(s.framebuffer(), s.bitsPerPixel(), s.planes(), left, top, w, h, a.elements);
        // Given as the top right and bottom left corners, so the capture has to sort the columns
        // itself.
        s.captureRect(left + w - 1, top, left, top + h - 1, a);
        ASSERT_EQ(a.elements, expected) << w << " x " << h << " at " << left << "," << top;
    }
}

// Arrays of random bytes, bits past the width included, put over a picture
// in every manner: the pixels and the changed rectangle of the reference.
TEST_P(ArraysAgainstReference, PutDrawsTheReferencePixels) {
    s.setMode(GetParam());
    testing::fillPattern(s);
    for (int round = 0; round < 200; ++round) {
        const int w = width(), h = 1 + below(20);
        const int left = below(s.width() - w + 1), top = below(s.height() - h + 1);
        GraphicsArray a;
        a.elements = noise(w, h);
        // Noise in the size elements would mostly be refused, so they are set to the real width in
        // bits and height.
        a.elements[0] = static_cast<int16_t>(w * s.bitsPerPixel());
        a.elements[1] = static_cast<int16_t>(h);
        const PutManner manner =
            std::array{PutManner::Pset, PutManner::Xor, PutManner::And, PutManner::Or}[static_cast<size_t>(below(4))];
        // Clears the changes made so far, so that the frame presented after putImage reports those
        // of that call alone.
        s.presentFrame();
        Framebuffer expected = s.framebuffer();
        expected.takeDirty();
        // The reference draws on a copy taken before putImage, as all manners but Pset depend on
        // the colours underneath.
        expected = referencePut(expected, s.bitsPerPixel(), s.planes(), left, top, a, manner);
        s.putImage(left, top, a, manner);
        s.presentFrame();
        ASSERT_EQ(testing::screenPixels(s), pixelsOf(expected)) << w << " x " << h << " at " << left << "," << top;
        ASSERT_EQ(frontend.taken, expected.dirty()) << w << " x " << h << " at " << left << "," << top;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGraphicsMode, ArraysAgainstReference, ::testing::Values(7, 8, 9, 12, 13),
                         [](const auto& param) { return "Mode" + std::to_string(param.param); });

}  // namespace
}  // namespace tessaro
