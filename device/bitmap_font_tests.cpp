/*
 * Checks the glyphs bitmapGlyph returns, partly by rules that hold over ranges of characters and
 * partly against pictures written out here. Small helpers turn a glyph into something easy to
 * compare: one pixel, its first and last inked row, or text set as strings of '.' and 'X'. The
 * tests share nothing but constants, so they can run in any order. Box-drawing characters are
 * generated from the cell height while the rest come from drawn tables, so several text rules skip
 * them and they have tests of their own.
 */
#include "device/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

using Picture = std::vector<std::string>;

// The heights with a design of their own; 14 and 16 share the 14-row pictures, which sit one row
// lower at 16.
constexpr int kHeights[] = {8, 14, 16};

// Codes 179, 180, 191 to 197, 217 and 218, the same set boxArms has arms for. A code added there
// has to be added here too, or the text rules below would be applied to it.
const std::string kBoxDrawing = "\xb3\xb4\xbf\xc0\xc1\xc2\xc3\xc4\xc5\xd9\xda";

bool isBoxDrawing(unsigned char ch) {
    return kBoxDrawing.find(static_cast<char>(ch)) != std::string::npos;
}

// Column 0 is the leftmost pixel, bit 7. Row must lie in 0 to 15 and column in 0 to 7, as nothing
// is checked here.
bool ink(const std::array<uint8_t, 16>& glyph, int row, int column) {
    return (glyph[row] & (0x80 >> column)) != 0;
}

bool blank(const std::array<uint8_t, 16>& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
}

// Text set cell against cell as the screen does, '.' and 'X' per pixel.
Picture render(const std::vector<std::string>& lines, int cellHeight) {
    Picture out;
    for (const auto& line : lines) {
        for (int r = 0; r < cellHeight; ++r) {
            std::string row;
            for (unsigned char ch : line) {
                const auto glyph = bitmapGlyph(ch, cellHeight);
                for (int c = 0; c < 8; ++c) row += ink(glyph, r, c) ? 'X' : '.';
            }
            out.push_back(row);
        }
    }
    return out;
}

// Rows of the glyph's ink: first and last, or -1 for a blank glyph.
std::pair<int, int> inkRows(unsigned char ch, int cellHeight) {
    const auto glyph = bitmapGlyph(ch, cellHeight);
    int first = -1, last = -1;
    // A gap inside the glyph, such as the one below the dot of an i, does no harm: first stays put
    // and last moves on to the latest inked row.
    for (int r = 0; r < 16; ++r) {
        if (glyph[r] == 0) continue;
        if (first < 0) first = r;
        last = r;
    }
    return {first, last};
}

// Every single-line box-drawing character once: ┌─┬┐ / │ ││ / ├─┼┤ / └─┴┘.
const std::vector<std::string> kBoxLayout = {
    "\xda\xc4\xc2\xbf",
    "\xb3 \xb3\xb3",
    "\xc3\xc4\xc5\xb4",
    "\xc0\xc4\xc1\xd9",
};

TEST(BitmapFont, BoxDrawingJoinsWithoutGaps) {
    const Picture expected = {
        "................................", "................................", "................................",
        "...XXXXXXXXXXXXXXXXXXXXXXXXX....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...XXXXXXXXXXXXXXXXXXXXXXXXX....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...X...............X.......X....", "...X...............X.......X....", "...X...............X.......X....",
        "...XXXXXXXXXXXXXXXXXXXXXXXXX....", "................................", "................................",
        "................................", "................................",
    };
    EXPECT_EQ(render(kBoxLayout, 8), expected);
}

// The same frame at any height is exactly three horizontal lines in the
// cells' middle rows and three vertical lines in column 3 of their cells.
TEST(BitmapFont, BoxDrawingJoinsAtEveryCellHeight) {
    // At height 1 a cell is nothing but its middle row, row 0. Heights such as 9, 10 and 15 show
    // that the strokes are not borrowed from a neighbouring height's picture.
    for (int h : {1, 2, 5, 8, 9, 10, 14, 15, 16}) {
        const int middle = (h - 1) / 2;
        Picture expected(4 * h, std::string(32, '.'));
        for (int line : {0, 2, 3}) std::fill_n(expected[line * h + middle].begin() + 3, 25, 'X');
        for (int r = middle; r <= 3 * h + middle; ++r) {
            for (int column : {3, 19, 27}) expected[r][column] = 'X';
        }
        EXPECT_EQ(render(kBoxLayout, h), expected) << "cell height " << h;
    }
}

TEST(BitmapFont, BoxDrawingArmsReachTheCellEdges) {
    const struct {
        unsigned char ch;
        bool up, down, left, right;
    } cases[] = {
        {179, true, true, false, false},
        {180, true, true, true, false},
        {191, false, true, true, false},
        {192, true, false, false, true},
        {193, true, false, true, true},
        {194, false, true, true, true},
        {195, true, true, false, true},
        {196, false, false, true, true},
        {197, true, true, true, true},
        {217, true, false, true, false},
        {218, false, true, false, true},
    };
    for (int h : kHeights) {
        const int middle = (h - 1) / 2;
        // The probes lie at the ends of the arms. Rows 0 and h - 1 are not the middle row at these
        // heights (3, 6 and 7), so a horizontal stroke, which also inks column 3, cannot pass for
        // an up or down arm.
        for (const auto& c : cases) {
            const auto glyph = bitmapGlyph(c.ch, h);
            SCOPED_TRACE("character " + std::to_string(c.ch) + ", height " + std::to_string(h));
            EXPECT_EQ(ink(glyph, 0, 3), c.up);
            EXPECT_EQ(ink(glyph, h - 1, 3), c.down);
            EXPECT_EQ(ink(glyph, middle, 0), c.left);
            EXPECT_EQ(ink(glyph, middle, 7), c.right);
        }
    }
}

TEST(BitmapFont, PrintableAsciiHasInkAtEveryHeight) {
    for (int h : kHeights) {
        EXPECT_TRUE(blank(bitmapGlyph(' ', h))) << "height " << h;
        for (int ch = 33; ch <= 126; ++ch)
            EXPECT_FALSE(blank(bitmapGlyph(static_cast<unsigned char>(ch), h))) << "'" << char(ch) << "' height " << h;
    }
}

TEST(BitmapFont, OnlyTheCoveredCharactersHavePictures) {
    // The space is left out, so it is expected blank. The comparison works both ways: a missing
    // picture fails, and so does a picture for an unlisted code such as 186.
    std::string covered = "\x18\x19\x1a\x1b\x7f\x82" + kBoxDrawing;
    for (int ch = 33; ch <= 126; ++ch) covered += static_cast<char>(ch);
    for (int h : kHeights) {
        for (int ch = 0; ch < 256; ++ch) {
            const bool drawn = !blank(bitmapGlyph(static_cast<unsigned char>(ch), h));
            EXPECT_EQ(drawn, covered.find(static_cast<char>(ch)) != std::string::npos)
                << "character " << ch << " height " << h;
        }
    }
}

TEST(BitmapFont, NothingIsDrawnBelowTheCell) {
    // The range goes past both ends of the clamp to 0 and 16. At -2 the whole glyph must be blank;
    // at 12 rows 12 and 13 of the 14-row picture must have been cleared; from 16 on there are no
    // rows left to look at.
    for (int h = -2; h <= 20; ++h) {
        for (int ch = 0; ch < 256; ++ch) {
            const auto glyph = bitmapGlyph(static_cast<unsigned char>(ch), h);
            for (int r = std::max(h, 0); r < 16; ++r)
                EXPECT_EQ(glyph[r], 0) << "character " << ch << " height " << h << " row " << r;
        }
    }
}

// Column 7 stays empty so that neighbouring characters never touch; the
// underscore alone runs across so that a row of them is one line.
TEST(BitmapFont, TextLeavesTheLastColumnEmpty) {
    for (int h : kHeights) {
        for (int ch = 0; ch < 256; ++ch) {
            if (ch == '_' || isBoxDrawing(static_cast<unsigned char>(ch))) continue;
            const auto glyph = bitmapGlyph(static_cast<unsigned char>(ch), h);
            for (int r = 0; r < h; ++r)
                EXPECT_FALSE(ink(glyph, r, 7)) << "character " << ch << " height " << h << " row " << r;
        }
    }
}

TEST(BitmapFont, TallCellsKeepTheirLastRowForLineSpacing) {
    // Height 8 is not listed because its descenders use the last row, as the g further down shows.
    // At 14 this is the picture's own last row; at 16 it is the row below the picture, which
    // starts at row 1.
    for (int h : {14, 16}) {
        for (int ch = 0; ch < 256; ++ch) {
            if (isBoxDrawing(static_cast<unsigned char>(ch))) continue;
            EXPECT_EQ(bitmapGlyph(static_cast<unsigned char>(ch), h)[h - 1], 0)
                << "character " << ch << " height " << h;
        }
    }
}

// Capitals and digits share one top and one baseline; lower case without
// descenders stands on the same baseline and the descenders go below it.
TEST(BitmapFont, LettersAndDigitsShareTheirBaseline) {
    // The 16-row values are the 14-row ones plus 1, for the blank row above the picture.
    const struct { int height, capTop, baseline; } cases[] = {{8, 0, 6}, {14, 1, 9}, {16, 2, 10}};
    const std::string descenders = "gjpqy";
    for (const auto& c : cases) {
        std::string capitals = "0123456789";
        for (char ch = 'A'; ch <= 'Z'; ++ch) capitals += ch;
        for (unsigned char ch : capitals)
            EXPECT_EQ(inkRows(ch, c.height), std::make_pair(c.capTop, c.baseline))
                << "'" << ch << "' height " << c.height;
        for (char ch = 'a'; ch <= 'z'; ++ch) {
            const int bottom = inkRows(static_cast<unsigned char>(ch), c.height).second;
            if (descenders.find(ch) != std::string::npos)
                EXPECT_GT(bottom, c.baseline) << "'" << ch << "' height " << c.height;
            else EXPECT_EQ(bottom, c.baseline) << "'" << ch << "' height " << c.height;
        }
    }
}

TEST(BitmapFont, LookalikeCharactersDiffer) {
    const std::pair<char, char> pairs[] = {{'O', '0'},
                                           {'o', '0'},
                                           {'O', 'Q'},
                                           {'I', 'l'},
                                           {'I', '1'},
                                           {'l', '1'},
                                           {'l', '|'},
                                           {'B', '8'},
                                           {'S', '5'},
                                           {'Z', '2'},
                                           {'G', '6'},
                                           {'D', 'O'},
                                           {',', '.'},
                                           {':', ';'}};
    for (int h : kHeights) {
        for (const auto& [a, b] : pairs) {
            EXPECT_NE(bitmapGlyph(static_cast<unsigned char>(a), h), bitmapGlyph(static_cast<unsigned char>(b), h))
                << "'" << a << "' and '" << b << "' height " << h;
        }
    }
}

TEST(BitmapFont, EAcuteIsEWithAnAccentAbove) {
    for (int h : kHeights) {
        const auto e = bitmapGlyph('e', h), acute = bitmapGlyph(130, h);
        // An e has no ascender, so its first inked row is where the accent's space ends. A blank
        // 130 would give -1 and pass the last check, but it fails the comparison row by row.
        const int xHeight = inkRows('e', h).first;
        for (int r = xHeight; r < 16; ++r) EXPECT_EQ(acute[r], e[r]) << "height " << h << " row " << r;
        EXPECT_LT(inkRows(130, h).first, xHeight) << "height " << h;
    }
}

// Each arrow is its opposite mirrored, and its head (the widest row or
// column of ink) lies on the side it points to.
TEST(BitmapFont, ArrowsPointTheirWay) {
    auto rowWeight = [](const std::array<uint8_t, 16>& g, int r) { return std::popcount(g[r]); };
    auto columnWeight = [](const std::array<uint8_t, 16>& g, int c) {
        int n = 0;
        for (int r = 0; r < 16; ++r) n += ink(g, r, c);
        return n;
    };
    for (int h : kHeights) {
        SCOPED_TRACE("height " + std::to_string(h));
        const auto up = bitmapGlyph(24, h), down = bitmapGlyph(25, h), right = bitmapGlyph(26, h),
                   left = bitmapGlyph(27, h);

        // Mirrored top to bottom, row r answers to top + bottom - r: with ink in rows 1 to 6, row
        // 1 pairs with 6 and row 2 with 5. That pairing holds only if both arrows fill the same
        // rows, hence the check before it.
        const auto [top, bottom] = inkRows(24, h);
        EXPECT_EQ(inkRows(25, h), std::make_pair(top, bottom));
        int widest = top;
        for (int r = top; r <= bottom; ++r) {
            EXPECT_EQ(down[r], up[top + bottom - r]) << "row " << r;
            if (rowWeight(up, r) > rowWeight(up, widest)) widest = r;
        }
        // Doubling avoids halves: for ink in rows 1 to 6 the middle is 3.5, and 2 * widest < 7
        // lets the widest row be 3 at most.
        EXPECT_LT(2 * widest, top + bottom);

        int leftmost = 7, rightmost = 0;
        for (int c = 0; c < 8; ++c) {
            if (columnWeight(right, c) == 0) continue;
            leftmost = std::min(leftmost, c);
            rightmost = std::max(rightmost, c);
        }
        int tallest = leftmost;
        for (int c = leftmost; c <= rightmost; ++c) {
            for (int r = 0; r < 16; ++r)
                EXPECT_EQ(ink(left, r, c), ink(right, r, leftmost + rightmost - c)) << "row " << r << " column " << c;
            // A tie keeps the column further left, so a head on the right has to be taller than
            // every column before it.
            if (columnWeight(right, c) > columnWeight(right, tallest)) tallest = c;
        }
        EXPECT_GT(2 * tallest, leftmost + rightmost);
    }
}

TEST(BitmapFont, OtherCellHeightsUseTheNearestDesign) {
    // None of these is a box-drawing character, which would be made anew for each height.
    for (unsigned char ch : {'A', 'g', '_', '\x18'}) {
        SCOPED_TRACE(std::string("character ") + std::to_string(ch));
        // An 8-row picture fits these cells whole and the rows under it are 0, so the arrays are
        // equal. 11 is as near to 14 as to 8 and takes the smaller.
        for (int h : {9, 10, 11}) EXPECT_EQ(bitmapGlyph(ch, h), bitmapGlyph(ch, 8)) << "height " << h;
        for (int h : {15, 17, 40}) EXPECT_EQ(bitmapGlyph(ch, h), bitmapGlyph(ch, h < 16 ? 14 : 16)) << "height " << h;
        auto cut = bitmapGlyph(ch, 14);
        std::fill(cut.begin() + 12, cut.end(), uint8_t{0});
        EXPECT_EQ(bitmapGlyph(ch, 12), cut);
        EXPECT_TRUE(blank(bitmapGlyph(ch, 0)));
        EXPECT_TRUE(blank(bitmapGlyph(ch, -5)));
    }
}

TEST(BitmapFont, DescendersShowInEveryHeight) {
    const Picture g8 = {
        "........",
        "........",
        ".XXXXX..",
        "X....X..",
        "X....X..",
        ".XXXXX..",
        ".....X..",
        ".XXXX...",
    };
    EXPECT_EQ(render({"g"}, 8), g8);
    // The 14-row picture one row down: the bowl ends on baseline row 10, the tail takes rows 11 to
    // 13, and rows 14 and 15 stay blank.
    const Picture g16 = {
        "........",
        "........",
        "........",
        "........",
        "........",
        ".XXX.X..",
        "X...XX..",
        "X....X..",
        "X....X..",
        "X...XX..",
        ".XXX.X..",
        ".....X..",
        ".....X..",
        ".XXXX...",
        "........",
        "........",
    };
    EXPECT_EQ(render({"g"}, 16), g16);
}

}  // namespace
}  // namespace tessaro
