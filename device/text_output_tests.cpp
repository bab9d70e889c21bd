/*
 * Checks number fields, the text screen's wrapping, scrolling and Unicode output, and text drawn
 * in graphics modes, where pixels are read back from a device on the headless front end.
 */
#include <gtest/gtest.h>

#include "device/format_field.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

TEST(FormatField, OneDecimalInFourCharactersOrInFull) {
    struct Case {
        double value;
        const char* expected;
    };
    // Rounding comes before the width is judged: 9.96 becomes 10.0 and just fills the four places,
    // while 99.96 becomes 100.0 and takes five.
    const Case cases[] = {
        {1.5, "used  1.5 Minutes"},
        {0, "used  0.0 Minutes"},
        {9.96, "used 10.0 Minutes"},
        {12.34, "used 12.3 Minutes"},
        {99.94, "used 99.9 Minutes"},
        {99.96, "used 100.0 Minutes"},
        {1234.5, "used 1234.5 Minutes"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatField("used ##.# Minutes", c.value), c.expected) << c.value;
    EXPECT_EQ(formatField("no field", 3), "no field");
}

TEST(TextScreen, PrintsWrapsAndScrolls) {
    TextScreen t;
    t.print("Hello", true, 7);
    t.print("", true, 7);
    EXPECT_EQ(t.lineUtf8(1), "Hello");
    EXPECT_EQ(t.lineUtf8(2), "");
    EXPECT_EQ(t.usedRows(), 2);
    // 85 characters fill the 80 columns of row 3 and leave 5 on row 4, with the cursor still
    // behind them.
    t.print(std::string(85, 'x'), false, 7);
    EXPECT_EQ(t.lineUtf8(3), std::string(80, 'x'));
    EXPECT_EQ(t.lineUtf8(4), "xxxxx");
    EXPECT_EQ(t.usedRows(), 4);
    // The last line end scrolls once more, so the final text stands on row 24 above an empty row
    // 25.
    for (int i = 0; i < 30; ++i) t.print("row " + std::to_string(i), true, 7);
    EXPECT_EQ(t.lineUtf8(24), "row 29");
    EXPECT_EQ(t.lineUtf8(25), "");
    EXPECT_EQ(t.cursorRow(), 25);
}

TEST(TextScreen, CodePage437ComesOutAsUnicode) {
    TextScreen t;
    // 0x18 is a control code in ASCII but has to come out as an arrow here.
    t.print("\xDA\xC4\xBF \x82 \x18", false, 7);
    EXPECT_EQ(t.lineUtf8(1), "┌─┐ é ↑");
}

TEST(GraphicsText, EachCharacterFillsItsWholeCell) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s(frontend);
    for (int mode : {12, 9, 13}) {
        s.setMode(mode);
        const int cellHeight = mode == 12 ? 16 : mode == 9 ? 14 : 8;
        // Colour 4 is neither the text colour nor the background, so a pixel the text failed to
        // write, or wrote outside its cells, shows up.
        s.fillBox(0, 0, 100, 100, 4);
        s.setTextColor(14);
        // Row 2, column 3 puts the two cells at x 16 to 31, starting one cell height down.
        s.setTextCursor(2, 3);
        s.printText("H ", false);
        int lit = 0;
        for (int y = cellHeight; y < 2 * cellHeight; ++y) {
            for (int x = 16; x < 32; ++x) {
                const int c = s.getPixel(x, y);
                ASSERT_TRUE(c == 0 || c == 14) << "mode " << mode << " at " << x << "," << y;
                lit += c == 14;
                if (x >= 24) {
                    ASSERT_EQ(c, 0) << "the blank clears its cell";
                }
            }
        }
        // A loose lower bound shows that the H was drawn without tying the test to the font's
        // exact shape.
        EXPECT_GT(lit, 4) << mode;
        EXPECT_EQ(s.getPixel(15, cellHeight), 4) << "the cell before is untouched";
        EXPECT_EQ(s.getPixel(16, 2 * cellHeight), 4) << "the row below is untouched";
    }
}

}  // namespace
}  // namespace tessaro
