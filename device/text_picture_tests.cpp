// The shown text screen: while a program's text screen is shown, the front
// end gets it as a 640 x 400 picture of the device's font, kept up to date
// cell by cell; unshown, mode 0 stays the terminal's text screen, with no
// picture, as the editor's exit needs.

#include "device/text_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "device/bitmap_font.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

// The headless front end, with every mode change and every poll's picture
// size kept, and the picture's changes taken at each poll as a front end
// that shows it takes them.
struct WatchingFrontend : HeadlessFrontend {
    explicit WatchingFrontend(const std::string& script = "idle:10") : HeadlessFrontend(parseKeyScript(script)) {}
    void modeChanged(int mode, Framebuffer& screen) override { changes.emplace_back(mode, screen.width()); }
    InputEvent pollInput(Framebuffer& screen) override {
        polled.emplace_back(screen.width(), screen.height());
        polledDirty = screen.takeDirty();
        return HeadlessFrontend::pollInput(screen);
    }
    std::vector<std::pair<int, int>> changes;  // mode, picture width
    std::vector<std::pair<int, int>> polled;   // picture width, height
    Rect polledDirty;
};

// Whether the cell of the picture holds exactly the font's glyph of ch in
// colour, on colour 0: the reference drawn pixel by pixel from the font.
::testing::AssertionResult cellHolds(const Framebuffer& picture, int row, int column, unsigned char ch, int colour) {
    const auto glyph = bitmapGlyph(ch, kTextScreenCellHeight);
    for (int r = 0; r < kTextScreenCellHeight; ++r) {
        for (int b = 0; b < 8; ++b) {
            const int x = (column - 1) * 8 + b, y = (row - 1) * kTextScreenCellHeight + r;
            const int want = (glyph[r] & (0x80 >> b)) ? colour : 0;
            if (picture.at(x, y) != want)
                return ::testing::AssertionFailure() << "cell (" << row << ", " << column << ") pixel (" << x << ", "
                                                     << y << ") is " << int(picture.at(x, y)) << ", not " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ShownTextScreen, ThePictureHoldsThePrintedGlyphsAtTheirCells) {
    WatchingFrontend frontend;
    ScreenDevice s(frontend);
    s.setMode(12);
    s.showTextScreen(true);
    s.setMode(0);
    ASSERT_EQ(s.shownPicture().width(), 640);
    ASSERT_EQ(s.shownPicture().height(), 400);
    s.printText("Hi");
    s.setTextColor(14);
    s.printText("Ab", false);
    s.setTextCursor(25, 79);
    s.printText("Z!", false);
    EXPECT_TRUE(cellHolds(s.shownPicture(), 1, 1, 'H', 7));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 1, 2, 'i', 7));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 2, 1, 'A', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 2, 2, 'b', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 25, 79, 'Z', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 25, 80, '!', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 1, 3, ' ', 0));
    // Scrolling moves every row's glyphs up; CLS blanks them all.
    s.printText("");
    s.printText("x", false);
    EXPECT_TRUE(cellHolds(s.shownPicture(), 1, 1, 'A', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 24, 79, 'Z', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 25, 1, 'x', 14));
    EXPECT_TRUE(cellHolds(s.shownPicture(), 25, 79, ' ', 0));
    s.clearScreen();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_TRUE(cellHolds(s.shownPicture(), row, column, ' ', 0));
    // The picture is the one the front end is given, at a poll as at a
    // frame, and it was told of it as of a mode's screen.
    s.pollKey();
    ASSERT_FALSE(frontend.polled.empty());
    EXPECT_EQ(frontend.polled.back(), (std::pair{640, 400}));
    EXPECT_EQ(frontend.changes.back(), (std::pair{0, 640}));
}

// A character costs its cell: only that part goes to the front end.
TEST(ShownTextScreen, OnlyTheChangedCellsAreDrawnAgain) {
    WatchingFrontend frontend;
    ScreenDevice s(frontend);
    s.showTextScreen(true);
    s.printText("Hello", false);
    s.pollKey();
    s.setTextCursor(3, 10);
    s.printText("W", false);
    s.pollKey();
    const Rect changed = frontend.polledDirty, cell{72, 32, 79, 47};
    EXPECT_FALSE(changed.empty());
    EXPECT_TRUE(cell.contains(changed.x0, changed.y0) && cell.contains(changed.x1, changed.y1))
        << "changed (" << changed.x0 << ", " << changed.y0 << ")-(" << changed.x1 << ", " << changed.y1 << ")";
}

// Shown or not, the text screen's characters are the same: the text
// snapshots and the exit screen read them.
TEST(ShownTextScreen, ShowingItTurnsModeZeroIntoAPictureAndBack) {
    WatchingFrontend frontend;
    ScreenDevice s(frontend);
    s.setMode(0);
    s.printText("kept");
    s.showTextScreen(true);
    EXPECT_TRUE(cellHolds(s.shownPicture(), 1, 1, 'k', 7)) << "text printed before it was shown";
    s.showTextScreen(false);
    EXPECT_EQ(s.shownPicture().width(), 0);
    EXPECT_EQ(s.textScreen().lineUtf8(1), "kept");
    const std::vector<std::pair<int, int>> expected{{0, 0}, {0, 640}, {0, 0}};
    EXPECT_EQ(frontend.changes, expected);
    // In a graphics mode the state changes nothing the front end sees.
    s.setMode(9);
    s.showTextScreen(true);
    s.showTextScreen(false);
    EXPECT_EQ(frontend.changes.size(), 4u);
    EXPECT_EQ(s.shownPicture().width(), 640);
    EXPECT_EQ(s.shownPicture().height(), 350);
}

// Unshown, mode 0 is what it always was: no picture for the front end (the
// window hides), drawing calls draw nothing.
TEST(ShownTextScreen, UnshownTheTextScreenHasNoPicture) {
    WatchingFrontend frontend;
    ScreenDevice s(frontend);
    s.setMode(12);
    s.setMode(0);
    s.printText("exit screen");
    s.fillBox(0, 0, 10, 10, 4);
    s.pollKey();
    EXPECT_EQ(frontend.changes.back(), (std::pair{0, 0}));
    EXPECT_EQ(frontend.polled.back(), (std::pair{0, 0}));
    EXPECT_FALSE(s.textScreenShown());
}

}  // namespace
}  // namespace tessaro
