#include "device/sdl/pointer_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "device/sdl/frame_convert.h"
#include "tests/support/device/case_table.h"

namespace tessaro {
namespace {

constexpr uint32_t kBar = 0xFFFFFFFFu;

struct Size {
    int width, height;
};

// Draws a picture whose pixels hold part of their own coordinate (column or
// row, low or high byte) with the drawing's own conversion, so that every
// window pixel tells which picture pixel it shows.
std::vector<uint32_t> drawCoordinates(Size picture, Size window, const PictureBox& box, bool columns, bool highByte) {
    Framebuffer fb;
    fb.reset(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int v = columns ? x : y;
            fb.row(y)[x] = static_cast<uint8_t>(highByte ? v >> 8 : v & 0xFF);
        }
    PixelLookup identity{};
    for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
    std::vector<uint32_t> pixels(static_cast<size_t>(window.width) * window.height, kBar);
    convertFrame(fb,
                 {0, 0, picture.width - 1, picture.height - 1},
                 identity,
                 {pixels.data(), window.width * 4, window.width, window.height},
                 box);
    return pixels;
}

struct Shown {
    std::vector<uint32_t> columnLow, columnHigh, rowLow, rowHigh;
    int width;
    // The picture column and row drawn at window pixel (x, y); -1 on a bar.
    int column(int x, int y) const { return decode(columnLow, columnHigh, x, y); }
    int row(int x, int y) const { return decode(rowLow, rowHigh, x, y); }
    int decode(const std::vector<uint32_t>& low, const std::vector<uint32_t>& high, int x, int y) const {
        const size_t at = static_cast<size_t>(y) * width + x;
        if (low[at] == kBar) return -1;
        return static_cast<int>(high[at] << 8 | low[at]);
    }
};

// Every window pointed at, along the window's first, middle and last rows
// and columns, maps to the picture pixel the drawing shows there; on the
// bars the position runs past the picture's edge on that side.
TEST(PointerMapping, EveryWindowPixelMapsToThePicturePixelDrawnThere) {
    struct Case {
        Size picture, window;
    };
    std::vector<Case> cases;
    for (Size picture : {Size{640, 480}, Size{320, 200}, Size{640, 200}, Size{640, 350}}) {
        // A window at --scale 1 to 4: 4:3, as wide as the picture times the scale.
        for (int scale = 1; scale <= 4; ++scale) {
            const int w = picture.width * scale;
            cases.push_back({picture, {w, w * 3 / 4}});
        }
        // Full screen with and without bars, and windows resized by hand.
        for (Size window : {Size{1024, 768},
                            Size{1920, 1080},
                            Size{1001, 700},
                            Size{643, 481},
                            Size{333, 250},
                            Size{700, 1001},
                            Size{1279, 959}})
            cases.push_back({picture, window});
    }
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height) + " in " +
                                  std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
        const PictureBox box = letterbox(c.window.width, c.window.height);
        const Shown shown{drawCoordinates(c.picture, c.window, box, true, false),
                          drawCoordinates(c.picture, c.window, box, true, true),
                          drawCoordinates(c.picture, c.window, box, false, false),
                          drawCoordinates(c.picture, c.window, box, false, true),
                          c.window.width};
        int faults = 0;
        auto expectAt = [&](int x, int y) {
            const std::optional<PicturePoint> p = pictureAtPixel(box, c.picture.width, c.picture.height, x, y);
            ASSERT_TRUE(p) << label;
            const int column = shown.column(x, y), row = shown.row(x, y);
            const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            bool right;
            if (inBox) {
                right = column == p->x && row == p->y;
            } else {
                // A bar: nothing drawn, and the position past the edge it lies beyond.
                right = column == -1 &&
                        (x < box.x                ? p->x < 0
                         : x >= box.x + box.width ? p->x >= c.picture.width
                                                  : true) &&
                        (y < box.y                 ? p->y < 0
                         : y >= box.y + box.height ? p->y >= c.picture.height
                                                   : true);
            }
            if (!right && ++faults <= 5)
                ADD_FAILURE() << label << ": window (" << x << ", " << y << ") shows (" << column << ", " << row
                              << ") but maps to (" << p->x << ", " << p->y << ")";
        };
        for (int y : {0, c.window.height / 2, c.window.height - 1})
            for (int x = 0; x < c.window.width; ++x) expectAt(x, y);
        for (int x : {0, c.window.width / 2, c.window.width - 1})
            for (int y = 0; y < c.window.height; ++y) expectAt(x, y);
        EXPECT_EQ(faults, 0) << label;
    }
}

// The window pixel that shows the last pixel of a grid cell's column or row
// maps to it, and the next window pixel to the first pixel of the next one;
// worked out by hand from the scale.
TEST(PointerMapping, LastWindowPixelOfAPicturePixelAndTheFirstOfTheNext) {
    struct Case {
        const char* what;
        Size picture, window;
        bool columns;
        int picturePixel;     // the last pixel of a cell
        int lastWindowPixel;  // the last window pixel that shows it
    };
    const Case cases[] = {
        {"640x480 at scale 1", {640, 480}, {640, 480}, true, 213, 213},
        {"640x480 at scale 2", {640, 480}, {1280, 960}, true, 213, 427},
        // 720 rows for 200: 3.6 window rows a picture row, so row 4 is drawn on 15 to 17.
        {"320x200 at scale 3, rows", {320, 200}, {960, 720}, false, 4, 17},
        {"320x200 at scale 3, columns", {320, 200}, {960, 720}, true, 4, 14},
        // 1.6 window pixels a picture pixel: 213 is drawn on 341 and 342.
        {"640x480 full screen 1024x768", {640, 480}, {1024, 768}, true, 213, 342},
        // 2.25 a pixel after a bar of 240: 213 on 720 and 721.
        {"640x480 full screen 1920x1080", {640, 480}, {1920, 1080}, true, 213, 721},
        {"640x480 full screen 1920x1080, rows", {640, 480}, {1920, 1080}, false, 85, 193},
        // Box 933 wide from 34: 933 / 320 a pixel; 100 is drawn on 326 to 328.
        {"320x200 in 1001x700", {320, 200}, {1001, 700}, true, 100, 328},
        // 200 rows stretched onto 480 at scale 1: 2.4 window rows each.
        {"640x200 at scale 1, rows", {640, 200}, {640, 480}, false, 9, 23},
        {"640x350 at scale 4, rows", {640, 350}, {2560, 1920}, false, 13, 76},
    };
    for (const Case& c : cases) {
        const PictureBox box = letterbox(c.window.width, c.window.height);
        auto at = [&](int w) {
            const std::optional<PicturePoint> p =
                c.columns ? pictureAtPixel(box, c.picture.width, c.picture.height, w, box.y)
                          : pictureAtPixel(box, c.picture.width, c.picture.height, box.x, w);
            return p ? (c.columns ? p->x : p->y) : -999;
        };
        EXPECT_EQ(at(c.lastWindowPixel), c.picturePixel) << c.what;
        EXPECT_EQ(at(c.lastWindowPixel + 1), c.picturePixel + 1) << c.what;
    }
}

// The cases the page's pointer.js is held to as well
// (tests/web/pointer_logic.test.mjs): the last window pixel of a cell and the
// first of the next, the bars and drags past the window's edges.
TEST(PointerMapping, TheCasesTheWindowAndThePageShare) {
    for (const testing::CaseRow& row : testing::readCaseTable("picture_pixels.txt")) {
        ASSERT_EQ(row.fields.size(), 6u) << "picture_pixels.txt line " << row.line;
        const std::string what = row.fields[0] + " (picture_pixels.txt line " + std::to_string(row.line) + ")";
        auto numbers = [](const std::string& text, auto&... n) {
            std::istringstream in(text);
            (in >> ... >> n);
        };
        PictureBox box;
        int pictureWidth = 0, pictureHeight = 0, x = 0, y = 0;
        numbers(row.fields[2], box.x, box.y, box.width, box.height);
        numbers(row.fields[3], pictureWidth, pictureHeight);
        numbers(row.fields[4], x, y);
        if (row.fields[1] != "-") {
            int windowWidth = 0, windowHeight = 0;
            numbers(row.fields[1], windowWidth, windowHeight);
            EXPECT_EQ(letterbox(windowWidth, windowHeight), box) << what;
        }
        const std::optional<PicturePoint> got = pictureAtPixel(box, pictureWidth, pictureHeight, x, y);
        if (row.fields[5] == "none") {
            EXPECT_FALSE(got) << what;
            continue;
        }
        PicturePoint expected;
        numbers(row.fields[5], expected.x, expected.y);
        EXPECT_EQ(got, expected) << what;
    }
}

TEST(PointerMapping, PositionsPastThePictureRunOnWithoutClamping) {
    const PictureBox box = letterbox(1920, 1080);  // {240, 0, 1440, 1080}
    EXPECT_EQ(pictureAtPixel(box, 640, 480, 239, 0), (PicturePoint{-1, 0}));
    EXPECT_EQ(pictureAtPixel(box, 640, 480, 0, 0), (PicturePoint{-107, 0}));
    EXPECT_EQ(pictureAtPixel(box, 640, 480, 1680, 1079), (PicturePoint{640, 479}));
    // A drag past the window's edges, as far as the mouse is captured.
    EXPECT_EQ(pictureAtPixel(box, 640, 480, -500, -9), (PicturePoint{-329, -4}));
    EXPECT_EQ(pictureAtPixel(box, 640, 480, 5000, 1080), (PicturePoint{2115, 480}));
    EXPECT_EQ(pictureAtPixel(box, 640, 480, -2000000000, 2000000000)->x < -1000000, true);
}

TEST(PointerMapping, NoPictureDrawnMapsNothing) {
    EXPECT_FALSE(pictureAtPixel(PictureBox{}, 640, 480, 10, 10));
    EXPECT_FALSE(pictureAtPixel(letterbox(640, 480), 0, 0, 10, 10));
    EXPECT_FALSE(pictureUnderPointer(PointerGeometry{}, 10, 10));
}

// Mouse positions come in SDL's window units; the picture is drawn in the
// surface's pixels, twice as many each way on a high-density display.
TEST(PointerMapping, WindowUnitsAreTakenToSurfacePixelsFirst) {
    struct Case {
        PointerGeometry geometry;
        int wx, wy;
        PicturePoint expected;
    };
    const PictureBox doubled{0, 0, 1280, 960};
    const Case cases[] = {
        {{doubled, 640, 480, {640, 480}, {1280, 960}}, 100, 50, {100, 50}},
        {{doubled, 640, 480, {640, 480}, {1280, 960}}, 639, 479, {639, 479}},
        {{doubled, 640, 480, {640, 480}, {1280, 960}}, -1, 480, {-1, 480}},
        {{doubled, 320, 200, {640, 480}, {1280, 960}}, 101, 121, {50, 50}},
        // Units and pixels alike: positions are surface pixels as they are.
        {{letterbox(1024, 768), 640, 480, {1024, 768}, {1024, 768}}, 342, 343, {213, 214}},
        // Full screen that no window manager carried out: SDL's window and
        // surface are the desktop's size, the picture in the real window's
        // top-left part.
        {{pictureOnSurface({1024, 768}, {1024, 768}, PixelSize{640, 480}), 640, 480, {1024, 768}, {1024, 768}},
         639,
         479,
         {639, 479}},
        // No size known: taken as pixels.
        {{doubled, 640, 480, {}, {}}, 200, 100, {100, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureUnderPointer(c.geometry, c.wx, c.wy), c.expected)
            << c.wx << "," << c.wy << " in units " << c.geometry.windowUnits.width << " pixels "
            << c.geometry.windowPixels.width;
    }
}

}  // namespace
}  // namespace tessaro
