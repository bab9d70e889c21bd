#include "ui/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/patterned_screen.h"

namespace tessaro {
namespace {

using testing::fillPattern;
using testing::screenPixels;

using Picture = std::vector<std::string>;

// A mode 12 screen, all black, and the shadow its labels are drawn with
// (off until a test turns it on).
struct FontScreen {
    FontScreen() : frontend(KeyScript{}), screen(frontend) { screen.setMode(12); }
    void text(int x, int y, std::string_view t, int size, int colour) {
        drawText(screen, x, y, t, {size, colour, shadow});
    }
    void centred(int left, int right, int y, std::string_view t, int size, int colour) {
        drawCentredText(screen, left, right, y, t, {size, colour, shadow});
    }
    HeadlessFrontend frontend;
    ScreenDevice screen;
    bool shadow = false;
};

// Lit pixels as '#', black ones as '.', rows from y on.
Picture pictureOf(const ScreenDevice& s, int x, int y, int w, int h) {
    Picture rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) row += s.getPixel(x + c, y + r) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

int litPixels(const ScreenDevice& s) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.getPixel(x, y) != 0;
    return n;
}

int litIn(const Picture& p) {
    int n = 0;
    for (const std::string& row : p) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return n;
}

struct GlyphCase {
    std::string chars;  // characters that must all draw this picture
    int x, y, size;
    int top;          // first row of the picture, relative to y
    Picture picture;  // columns x to x + width - 1
};

// Draws each character alone and compares the picture; the count of lit
// pixels on the whole screen shows that nothing strays outside it.
void expectGlyphs(const std::vector<GlyphCase>& cases) {
    for (const GlyphCase& c : cases) {
        for (char ch : c.chars) {
            SCOPED_TRACE(std::string("glyph '") + ch + "' size " + std::to_string(c.size) + " at (" +
                         std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
            FontScreen f;
            drawGlyph(f.screen, c.x, c.y, ch, c.size, 15);
            const int w = static_cast<int>(c.picture[0].size()), h = static_cast<int>(c.picture.size());
            EXPECT_EQ(pictureOf(f.screen, c.x, c.y + c.top, w, h), c.picture);
            EXPECT_EQ(litPixels(f.screen), litIn(c.picture));
        }
    }
}

// At size 2 every half unit is a whole pixel, so these are the table's
// strokes without any rounding.
TEST(StrokeFont, GlyphsAtSizeTwo) {
    expectGlyphs({
        {"B8", 10, 10, 2, 0, {"#####", "#...#", "#####", "#...#", "#####"}},
        {"C", 10, 10, 2, 0, {"#####", "#....", "#....", "#....", "#####"}},
        {"D", 10, 10, 2, 0, {"#####", "#...#", "#...#", "#...#", "#####"}},
        {"E", 10, 10, 2, 0, {"#####", "#....", "#####", "#....", "#####"}},
        {"F", 10, 10, 2, 0, {"#####", "#....", "#####", "#....", "#...."}},
        {"G", 10, 10, 2, 0, {"#####", "#....", "#...#", "#...#", "#####"}},
        {"H", 10, 10, 2, 0, {"#...#", "#...#", "#####", "#...#", "#...#"}},
        {"I", 10, 10, 2, 0, {"..#..", "..#..", "..#..", "..#..", "..#.."}},
        {"J", 10, 10, 2, 0, {"....#", "....#", "#...#", "#...#", "#####"}},
        {"L", 10, 10, 2, 0, {"#....", "#....", "#....", "#....", "#####"}},
        {"M", 10, 10, 2, 0, {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {"N", 10, 10, 2, 0, {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
        {"O", 10, 10, 2, 0, {"###..", "#.#..", "#.#..", "#.#..", "###.."}},
        {"P", 10, 10, 2, 0, {"#####", "#...#", "#####", "#....", "#...."}},
        {"Q", 10, 10, 2, 0, {"#####", "#...#", "#.#.#", "#..##", "#####"}},
        {"S5", 10, 10, 2, 0, {"#####", "#....", "#####", "....#", "#####"}},
        {"T", 10, 10, 2, 0, {"#####", "..#..", "..#..", "..#..", "..#.."}},
        {"U", 10, 10, 2, 0, {"#...#", "#...#", "#...#", "#...#", "#####"}},
        {"W", 10, 10, 2, 0, {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
        {"X", 10, 10, 2, 0, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {"Y", 10, 10, 2, 0, {"#...#", ".#.#.", "..#..", "..#..", "..#.."}},
        {"Z", 10, 10, 2, 0, {"#####", "...#.", "..#..", ".#...", "#####"}},
        {"0", 10, 10, 2, 0, {"#####", "##..#", "#.#.#", "#..##", "#####"}},
        {"1", 10, 10, 2, 0, {"..#..", ".##..", "#.#..", "..#..", "#####"}},
        {"3", 10, 10, 2, 0, {"#####", "....#", "#####", "....#", "#####"}},
        {"4", 10, 10, 2, 0, {"#...#", "#...#", "#####", "....#", "....#"}},
        {"6", 10, 10, 2, 0, {"#####", "#....", "#####", "#...#", "#####"}},
        {"7", 10, 10, 2, 0, {"#####", "...#.", "..#..", ".#...", "#...."}},
        {"9", 10, 10, 2, 0, {"#####", "#...#", "#####", "....#", "#####"}},
        {".", 10, 10, 2, 0, {".....", ".....", ".....", ".###.", ".###."}},
        {":", 10, 10, 2, 0, {".###.", ".###.", ".....", ".###.", ".###."}},
        {"-", 10, 10, 2, 0, {".....", ".....", ".###.", ".....", "....."}},
        {"/", 10, 10, 2, 0, {"....#", "...#.", "..#..", ".#...", "#...."}},
        {"\\", 10, 10, 2, 0, {"#....", ".#...", "..#..", "...#.", "....#"}},
        {"'", 10, 10, 2, 0, {"..#..", "..#..", ".....", ".....", "....."}},
        {"[(", 10, 10, 2, -1, {"###..", "#....", "#....", "#....", "#....", "###.."}},
        {"])", 10, 10, 2, -1, {"..###", "....#", "....#", "....#", "....#", "..###"}},
        {"?", 10, 10, 2, 0, {"..###", "....#", "....#", "...#.", "..#..", ".....", "..#.."}},
    });
}

// At odd sizes the half units fall on halves of pixels, which the device
// rounds to the even neighbour: the result depends on where the glyph stands.
TEST(StrokeFont, HalfUnitsRoundToEvenCoordinates) {
    expectGlyphs({
        {".", 10, 10, 1, 0, {"...", "...", "###"}},
        {".", 11, 10, 1, 0, {"...", "...", ".#."}},
        {".", 10, 11, 1, 0, {"...", "###", "###"}},
        {":", 10, 10, 1, 0, {"###", "...", "###"}},
        {":", 11, 11, 1, 0, {".#.", ".#.", ".#."}},
        {"-", 10, 10, 1, 0, {"...", "###", "..."}},
        {"-", 11, 10, 1, 0, {"...", ".#.", "..."}},
        {"'", 10, 10, 1, 0, {".#.", "...", "..."}},
        {"'", 10, 11, 1, 0, {".#.", ".#.", "..."}},
        {"[", 10, 10, 1, 0, {"##.", "#..", "##."}},
        {"[", 10, 11, 1, -1, {"##.", "#..", "#..", "##."}},
        {".", 10, 10, 3, 0, {".......", ".......", ".......", ".......", "..###..", "..###..", "..###.."}},
        {".", 11, 11, 3, 0, {".......", ".......", ".......", ".......", ".......", ".#####.", ".#####."}},
        {"C", 10, 10, 1, 0, {"###", "#..", "###"}},
        {"E", 10, 10, 1, 0, {"###", "###", "###"}},
        {"H", 10, 10, 1, 0, {"#.#", "###", "#.#"}},
        {"O", 10, 10, 1, 0, {"##.", "##.", "##."}},
        {"T", 10, 10, 1, 0, {"###", ".#.", ".#."}},
        // Across the screen's left and top edges, where the halves are
        // negative: -0.5 rounds to 0, -1.5 to -2.
        {"-", -1, 10, 1, 0, {"...", ".#.", "..."}},
        {"-", -3, 10, 3, 0, {".......", ".......", ".......", "...###.", ".......", ".......", "......."}},
        {"'", 10, -1, 1, 0, {"...", ".#.", "..."}},
    });
}

// The bar of A: one pixel at size 1, three at 2, five at 3 to 5, seven at 6,
// nine at 7 and 8, centred under the apex at 1.5 units. The legs are the
// table's two lines.
TEST(StrokeFont, CrossbarOfA) {
    struct Bar {
        int size, firstX, lastX, y;
    };
    const Bar bars[] = {{1, 101, 101, 102},
                        {2, 101, 103, 103},
                        {3, 101, 105, 104},
                        {4, 102, 106, 106},
                        {5, 103, 107, 108},
                        {6, 103, 109, 109},
                        {7, 103, 111, 110},
                        {8, 104, 112, 112}};
    for (const Bar& b : bars) {
        SCOPED_TRACE("size " + std::to_string(b.size));
        FontScreen glyph, reference;
        drawGlyph(glyph.screen, 100, 100, 'A', b.size, 15);
        const int s = b.size;
        reference.screen.drawLine(100 + s, 100, 100, 100 + 2 * s, 15);
        reference.screen.drawLine(100 + s, 100, 100 + 2 * s, 100 + 2 * s, 15);
        for (int x = b.firstX; x <= b.lastX; ++x) reference.screen.setPixel(x, b.y, 15);
        EXPECT_EQ(screenPixels(glyph.screen), screenPixels(reference.screen));
    }
}

TEST(StrokeFont, QuestionDotLiesTwoPixelsBelowTheCell) {
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        FontScreen f;
        drawGlyph(f.screen, 20, 20, '?', s, 15);
        EXPECT_EQ(f.screen.getPixel(20 + s, 20 + 2 * s), 15);
        EXPECT_EQ(f.screen.getPixel(20 + s, 20 + 2 * s + 1), 0);
        EXPECT_EQ(f.screen.getPixel(20 + s, 20 + 2 * s + 2), 15);
    }
    FontScreen f;
    drawGlyph(f.screen, 20, 20, '?', 4, 15);
    EXPECT_EQ(f.screen.getPixel(24, 30), 15);
}

TEST(StrokeFont, LowerCaseDrawsAsCapitals) {
    for (int size : {1, 2, 3}) {
        SCOPED_TRACE("size " + std::to_string(size));
        FontScreen lower, upper;
        lower.text(3, 20, "abcdefghijklm", size, 14);
        lower.text(3, 60, "nopqrstuvwxyz", size, 14);
        upper.text(3, 20, "ABCDEFGHIJKLM", size, 14);
        upper.text(3, 60, "NOPQRSTUVWXYZ", size, 14);
        EXPECT_GT(litPixels(upper.screen), 0);
        EXPECT_EQ(screenPixels(lower.screen), screenPixels(upper.screen));
    }
}

// A character outside the set draws nothing, not even a shadow, but the
// next character still stands one advance further on.
TEST(StrokeFont, UnknownCharactersOnlyTakeTheirAdvance) {
    for (char unknown : {'!', '*', '#', '@', '\x01', '\x80', '\0'}) {
        for (int size : {1, 2, 3}) {
            for (bool shadow : {false, true}) {
                SCOPED_TRACE("char " + std::to_string(static_cast<unsigned char>(unknown)) + " size " +
                             std::to_string(size) + (shadow ? " shadow" : ""));
                FontScreen f, reference;
                f.shadow = reference.shadow = shadow;
                f.text(40, 40, std::string(1, unknown), size, 15);
                EXPECT_EQ(litPixels(f.screen), 0);
                f.text(40, 40, std::string(1, unknown) + "D", size, 15);
                reference.text(40 + 2 * size + 2, 40, "D", size, 15);
                EXPECT_EQ(screenPixels(f.screen), screenPixels(reference.screen));
            }
        }
    }
}

TEST(StrokeFont, EmptyTextDrawsNothing) {
    FontScreen f;
    f.shadow = true;
    f.text(10, 10, "", 2, 15);
    f.centred(0, 640, 10, "", 2, 15);
    EXPECT_EQ(litPixels(f.screen), 0);
}

// A space fills its cell with the colour under its top-left corner, whatever
// colour it is given; with the shadow on, the displaced cell is filled first
// with the colour under its own corner.
TEST(StrokeFont, SpaceWipesItsCellToTheColourUnderItsCorner) {
    for (bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "with shadow" : "without shadow");
        FontScreen f, expected;
        fillPattern(f.screen);
        fillPattern(expected.screen);
        const int underShadow = f.screen.getPixel(23, 32), underCell = f.screen.getPixel(21, 30);
        ASSERT_NE(underCell, 12);
        ASSERT_NE(underShadow, underCell);
        if (shadow) expected.screen.fillBox(23, 32, 29, 38, underShadow);
        expected.screen.fillBox(21, 30, 27, 36, underCell);

        f.shadow = shadow;
        f.text(21, 30, " ", 3, 12);
        EXPECT_EQ(screenPixels(f.screen), screenPixels(expected.screen));
    }
}

TEST(StrokeFont, ShadowIsBlackAndDisplacedByTwoPixels) {
    FontScreen f;
    f.screen.fillBox(0, 0, 60, 60, 5);
    f.shadow = true;
    f.text(10, 10, "HI", 2, 15);
    EXPECT_EQ(f.screen.getPixel(10, 10), 15);
    EXPECT_EQ(f.screen.getPixel(12, 12), 15);  // the bar of H lies over its own shadow
    EXPECT_EQ(f.screen.getPixel(12, 15), 0);
    EXPECT_EQ(f.screen.getPixel(16, 16), 0);
    EXPECT_EQ(f.screen.getPixel(18, 10), 15);  // I stands one advance on, at 16 + 2
    EXPECT_EQ(f.screen.getPixel(20, 16), 0);
    EXPECT_EQ(f.screen.getPixel(20, 11), 5);

    FontScreen plain;
    plain.screen.fillBox(0, 0, 60, 60, 5);
    plain.text(10, 10, "HI", 2, 15);
    EXPECT_EQ(plain.screen.getPixel(12, 15), 5);
    EXPECT_EQ(plain.screen.getPixel(16, 16), 5);
    EXPECT_EQ(plain.screen.getPixel(10, 10), 15);
}

TEST(StrokeFont, CentredTextStartsHalfItsWidthLeftOfTheCentre) {
    struct Case {
        int left, right;
        std::string text;
        int size, start;
    };
    const Case cases[] = {
        {0, 640, "QUIT to DOS ?", 4, 255},  // width 130, centre 320
        {0, 5, "D", 1, 0},                  // centre 2.5 goes to 2
        {0, 7, "D", 1, 2},                  // centre 3.5 goes to 4
        {10, 20, "DD", 2, 9},
        {20, 10, "DD", 2, 9},
        {0, 10, "DDDDDDDD", 2, -19},
        {210, 298, "Ok", 4, 244},
        {174, 223, "Cancel", 2, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " between " + std::to_string(c.left) + " and " + std::to_string(c.right));
        EXPECT_EQ(centredTextStart(c.left, c.right, c.text, c.size), c.start);
        FontScreen centred, placed;
        centred.centred(c.left, c.right, 100, c.text, c.size, 15);
        placed.text(c.start, 100, c.text, c.size, 15);
        EXPECT_GT(litPixels(placed.screen), 0);
        EXPECT_EQ(screenPixels(centred.screen), screenPixels(placed.screen));
    }
    FontScreen quit;
    quit.centred(0, 640, 100, "QUIT to DOS ?", 4, 15);
    EXPECT_EQ(quit.screen.getPixel(255, 100), 15);
    EXPECT_EQ(quit.screen.getPixel(254, 100), 0);
}

// Every glyph, every size that matters and every parity stays inside the
// bounds that the boxes save.
TEST(StrokeFont, TextStaysWithinItsBounds) {
    const std::string all = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:[(])?-/\\>'";
    for (int size : {1, 2, 3, 4}) {
        for (int y : {100, 101}) {
            SCOPED_TRACE("size " + std::to_string(size) + " y " + std::to_string(y));
            FontScreen f;
            f.screen.fillBox(0, 0, 639, 479, 3);
            f.shadow = true;
            f.text(1, y, all, size, 15);
            const Rect b = textBounds(1, y, all, size);
            for (int py = 0; py < 480; ++py) {
                for (int px = 0; px < 640; ++px) {
                    if (f.screen.getPixel(px, py) == 3) continue;
                    ASSERT_TRUE(px >= b.x0 && px <= b.x1 && py >= b.y0 && py <= b.y1) << px << "," << py;
                }
            }
        }
    }
    EXPECT_TRUE(textBounds(5, 5, "", 2).empty());
}

}  // namespace
}  // namespace tessaro
