/*
 * Compares the drawn screen pixel by pixel, and the state behind it, with expected values for the
 * layout, title bar, preview, screen modes and the ways of starting over. The layout and preview
 * tests give a ScriptedEditor its grid size and cells first and open it afterwards, because
 * opening draws from what the state and buffers hold at that moment. The two tests at the end
 * change a running editor, start it over and compare it with a fresh one.
 */
#include "ui/editing_view.h"
#include "ui/setup_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/panel_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/cursor_readout.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::ScriptedEditor;

// A pattern with a different colour in neighbouring cells and none 0.
int patternColour(int x, int y) {
    // The remainder 0 to 14 plus 1 gives 1 to 15. Cell (1, 1) has 4, its right neighbour 5 and the
    // one below 6, so a shift by one cell or swapped axes shows in the picture.
    return (x + 2 * y) % 15 + 1;
}

void fillPattern(EditorContext& ed, int buffer) {
    // Fills 80 by 80 cells, the largest grid used here, whatever the current grid size, so it may
    // run before or after gridCols and gridRows are set.
    for (int y = 1; y <= 80; ++y)
        for (int x = 1; x <= 80; ++x) ed.buffers->cell(buffer, x, y) = static_cast<int16_t>(patternColour(x, y));
}

// Every visible pixel of a grid with its corner at (left, top): the lines in
// colour 7 every `cell` pixels, the inside of each cell in its colour, and
// black just outside the grid.
::testing::AssertionResult gridIsDrawn(const ScriptedEditor& e, int left, int top, int cols, int rows, int cell) {
    const Picture p = e.picture();
    const int right = left + cols * cell, bottom = top + rows * cell;
    const auto visible = [&](int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height; };
    for (int y = top - 1; y <= bottom + 1; ++y) {
        for (int x = left - 1; x <= right + 1; ++x) {
            if (!visible(x, y)) continue;
            int expected = 0;
            if (x >= left && x <= right && y >= top && y <= bottom) {
                const bool onLine = (x - left) % cell == 0 || (y - top) % cell == 0;
                // Integer division turns an offset into a cell number counted from 1: with left
                // 200 and cell 14, x = 215 is offset 15, which is off the lines and in column 2.
                expected =
                    onLine ? 7
                           : e.ed.buffers->cell(e.ed.state.currentBuffer, (x - left) / cell + 1, (y - top) / cell + 1);
            }
            if (p.at(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << p.at(x, y) << ", expected " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct LayoutCase {
    int mode, cols, rows;
    int cell, left, top, right, bottom, previewCentreX;
    double previewTop;
};

// In mode 12 the area for the grid is 400 by 360, so 25 by 25 cells give a width of 16 and a
// height of nearest(14.4) = 14. Rows are not fewer than columns, so 14 is taken and the grid ends
// at 200 + 25 * 14 = 550. In mode 8, 30 by 20 asks for nearest(400 / 30) = 13, but 20 * 13 + 30 =
// 290 is past row 199, so the smaller 8 serves.
TEST(EditingView, LayoutAndGridFollowTheModeAndTheGridSize) {
    const std::vector<LayoutCase> cases{
        {12, 25, 25, 14, 200, 72, 550, 422, 100, 108},
        {9, 25, 25, 11, 200, 52, 475, 327, 100, 78.75},
        {13, 25, 25, 6, 100, 30, 250, 180, 50, 45},
        {7, 25, 25, 6, 100, 30, 250, 180, 50, 45},
        {8, 25, 25, 6, 200, 30, 350, 180, 100, 45},
        {12, 80, 10, 5, 200, 72, 600, 122, 100, 108},  // rows < columns: the width decides
        {12, 10, 80, 4, 200, 72, 240, 392, 100, 108},  // nearest(4.5) = 4 decides
        {12, 80, 80, 4, 200, 72, 520, 392, 100, 108},
        // More columns than rows where the width's cell would run off the
        // screen: the smaller cell, so that every row is seen.
        {7, 26, 25, 6, 100, 30, 256, 180, 50, 45},
        {8, 30, 20, 8, 200, 30, 440, 190, 100, 45},
        {9, 11, 10, 26, 200, 52, 486, 312, 100, 78.75},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        ScriptedEditor e;
        // The size must be set before open, since the layout divides by it.
        e.ed.state.gridCols = static_cast<int16_t>(c.cols);
        e.ed.state.gridRows = static_cast<int16_t>(c.rows);
        fillPattern(e.ed, 1);
        e.open(static_cast<int16_t>(c.mode));
        const EditorLayout& l = e.ed.layout;
        EXPECT_EQ(l.cellWidth, c.cell);
        EXPECT_EQ(l.cellHeight, c.cell);
        EXPECT_EQ(l.gridLeft, c.left);
        EXPECT_EQ(l.gridTop, c.top);
        EXPECT_EQ(l.gridRight, c.right);
        EXPECT_EQ(l.gridBottom, c.bottom);
        EXPECT_EQ(l.previewCentreX, c.previewCentreX);
        EXPECT_DOUBLE_EQ(e.ed.previewTop(), c.previewTop);
        EXPECT_TRUE(gridIsDrawn(e, c.left, c.top, c.cols, c.rows, c.cell));
    }
}

TEST(EditingView, TitleBarSpansItsRectangle) {
    struct Case {
        int mode;
        Rect bar;
        int textTop;  // the first row the labels may touch
        int textBottom;
    };
    // The bottom edge is 25 times the vertical scale: 25 * 2.4 = 60 in mode 12, and 25 * 1.75 =
    // 43.75, rounded to 44, in mode 9.
    for (Case c :
         {Case{12, {120, 0, 520, 60}, 10, 48}, Case{13, {60, 0, 260, 25}, 4, 22}, Case{9, {120, 0, 520, 44}, 7, 38}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ScriptedEditor e;
        e.open(static_cast<int16_t>(c.mode));
        const Rect& b = c.bar;
        for (int x = b.x0; x <= b.x1; ++x) {
            ASSERT_EQ(e.pixel(x, b.y0), 9) << x;
            ASSERT_EQ(e.pixel(x, b.y1), 9) << x;
            ASSERT_EQ(e.pixel(x, b.y1 + 1), 0) << x;
        }
        for (int y = b.y0; y <= b.y1; ++y) {
            ASSERT_EQ(e.pixel(b.x0, y), 9) << y;
            ASSERT_EQ(e.pixel(b.x1, y), 9) << y;
            ASSERT_EQ(e.pixel(b.x0 - 1, y), 0) << y;
            ASSERT_EQ(e.pixel(b.x1 + 1, y), 0) << y;
        }
        // Above and below the two labels the bar is filled with colour 1.
        for (int x = b.x0 + 1; x < b.x1; ++x) {
            for (int y = b.y0 + 1; y < c.textTop; ++y) ASSERT_EQ(e.pixel(x, y), 1) << x << "," << y;
            for (int y = c.textBottom + 1; y < b.y1; ++y) ASSERT_EQ(e.pixel(x, y), 1) << x << "," << y;
        }
    }
}

// The frame and the first cell's pixel are given apart because the gap between them varies with
// rounding: in mode 12, 25 columns leave two black columns on the left, 24 columns only one.
struct PreviewCase {
    int mode, cols, rows;
    Rect frame;
    int firstPixelX, firstPixelY;  // the preview pixel of cell (1, 1)
};

TEST(EditingView, PreviewShowsEveryCellInsideItsFrame) {
    const std::vector<PreviewCase> cases{
        {12, 25, 25, {86, 107, 114, 135}, 89, 109},  // the half-integer left edge goes to the even 86
        {12, 24, 24, {87, 107, 114, 134}, 89, 109},
        {12, 11, 30, {94, 107, 108, 140}, 96, 109},  // 93.5 and 107.5 go to 94 and 108
        {13, 25, 25, {36, 44, 64, 72}, 39, 46},
        {9, 25, 25, {86, 78, 114, 106}, 89, 80},  // previewTop 78.75 rounds each row
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        ScriptedEditor e;
        e.ed.state.gridCols = static_cast<int16_t>(c.cols);
        e.ed.state.gridRows = static_cast<int16_t>(c.rows);
        fillPattern(e.ed, 1);
        e.open(static_cast<int16_t>(c.mode));
        const Rect& f = c.frame;
        for (int y = f.y0; y <= f.y1; ++y) {
            for (int x = f.x0; x <= f.x1; ++x) {
                const bool onFrame = x == f.x0 || x == f.x1 || y == f.y0 || y == f.y1;
                // One preview pixel stands for one cell: in the first case x = 89 is column 1 and
                // x = 113 column 25. What remains inside the frame must be black.
                const int cx = x - c.firstPixelX + 1, cy = y - c.firstPixelY + 1;
                int expected = 0;
                if (onFrame) expected = 14;
                else if (cx >= 1 && cx <= c.cols && cy >= 1 && cy <= c.rows) expected = patternColour(cx, cy);
                ASSERT_EQ(e.pixel(x, y), expected) << "(" << x << "," << y << ")";
            }
        }
        EXPECT_EQ(e.pixel(f.x0 - 1, (f.y0 + f.y1) / 2), 0);
        EXPECT_EQ(e.pixel(f.x1 + 1, (f.y0 + f.y1) / 2), 0);
    }
}

TEST(EditingView, PreviewArrowInMode12) {
    ScriptedEditor e;
    e.open(12);
    // (100, 88.8)-(100, 98.4), then the head through (98, 96) and (102, 96).
    const std::vector<std::pair<int, int>> arrow{
        {100, 89}, {100, 93}, {100, 98}, {99, 97}, {98, 96}, {99, 96}, {101, 96}, {102, 96}, {101, 97}};
    for (auto [x, y] : arrow) EXPECT_EQ(e.pixel(x, y), 15) << "(" << x << "," << y << ")";
    // These pixels lie just past the shaft's ends and the head's corners, and beside the shaft, so
    // an arrow drawn too long or too thick fails.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 88}, {100, 99}, {97, 96}, {103, 96}, {99, 95}})
        EXPECT_EQ(e.pixel(x, y), 0) << "(" << x << "," << y << ")";
}

// 57 by 57 in mode 7 needs the last resort of squareCell: the smaller size is nearest(150 / 57) =
// 3, yet 57 * 3 + 30 = 201 is past row 199, so the cell shrinks to 169 / 57 = 2.
TEST(EditingView, EveryCellTheCursorReachesIsOnTheScreen) {
    struct Size {
        int cols, rows;
    };
    const std::vector<Size> sizes{
        {10, 10}, {80, 80}, {80, 50}, {30, 20}, {11, 10}, {80, 10}, {10, 80}, {26, 25}, {57, 57}, {80, 54}, {50, 49}};
    for (const int mode : {1, 7, 8, 9, 12, 13}) {
        for (const Size& size : sizes) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(size.cols) + " x " +
                         std::to_string(size.rows));
            // Up and Left from the first cell wrap to the last one, which is painted.
            ScriptedEditor e("Up Left Enter");
            e.ed.state.gridCols = static_cast<int16_t>(size.cols);
            e.ed.state.gridRows = static_cast<int16_t>(size.rows);
            e.open(static_cast<int16_t>(mode));
            e.loop();
            const EditorLayout& l = e.ed.layout;
            EXPECT_EQ(l.cellWidth, l.cellHeight);
            // Strictly less, as the closing line is drawn at gridRight itself.
            EXPECT_LT(l.gridRight, e.screen.width());
            EXPECT_LT(l.gridBottom, e.screen.height());
            // One pixel in from the closing lines is inside the last cell only while cells are at
            // least 2 pixels wide; 15 is the start colour.
            EXPECT_EQ(e.pixel(l.gridRight - 1, l.gridBottom - 1), 15) << "the last cell, painted";
            EXPECT_TRUE(gridIsDrawn(e, l.gridLeft, l.gridTop, size.cols, size.rows, l.cellWidth));
        }
    }
}

// The profile keeps the reported mode while the device runs screenMode. They differ only for 1,
// which stays 1 but runs on mode 7 with 4 colours.
struct ModeCase {
    std::string tail;
    int reported, screenMode, width, height, colours, scaleX;
    double scaleY;
};

// An empty tail and 0 give 12. The last two cases show that characters other than digits drop out
// before the number is read, so "1 3" is 13 and not 1.
TEST(EditingView, RequestedModesRunOnTheirScreenModes) {
    const std::vector<ModeCase> cases{
        {"", 12, 12, 640, 480, 16, 2, 2.4},
        {"0", 12, 12, 640, 480, 16, 2, 2.4},
        {"1", 1, 7, 320, 200, 4, 1, 1.0},
        {"2", 7, 7, 320, 200, 16, 1, 1.0},
        {"3", 7, 7, 320, 200, 16, 1, 1.0},
        {"4", 7, 7, 320, 200, 16, 1, 1.0},
        {"5", 7, 7, 320, 200, 16, 1, 1.0},
        {"6", 7, 7, 320, 200, 16, 1, 1.0},
        {"7", 7, 7, 320, 200, 16, 1, 1.0},
        {"8", 8, 8, 640, 200, 16, 2, 1.0},
        {"9", 9, 9, 640, 350, 16, 2, 1.75},
        {"10", 7, 7, 320, 200, 16, 1, 1.0},
        {"11", 7, 7, 320, 200, 16, 1, 1.0},
        {"12", 12, 12, 640, 480, 16, 2, 2.4},
        {"13", 13, 13, 320, 200, 255, 1, 1.0},
        {"1 3", 13, 13, 320, 200, 255, 1, 1.0},
        {"x13y", 13, 13, 320, 200, 255, 1, 1.0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("command line '" + c.tail + "'");
        ScriptedEditor e;
        EXPECT_FALSE(e.run(c.tail));
        const ScreenProfile& p = e.ed.profile;
        EXPECT_EQ(p.requestedMode, c.reported);
        EXPECT_EQ(p.screenMode, c.screenMode);
        EXPECT_EQ(e.screen.mode(), c.screenMode);
        EXPECT_EQ(p.screenWidth, c.width);
        EXPECT_EQ(p.screenHeight, c.height);
        EXPECT_EQ(e.screen.width(), c.width);
        EXPECT_EQ(e.screen.height(), c.height);
        EXPECT_EQ(p.colourCount, c.colours);
        // The scales are the screen size over 320 by 200: 640 / 320 = 2 and 350 / 200 = 1.75.
        EXPECT_EQ(p.scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(p.scaleY, c.scaleY);
        EXPECT_EQ(e.ed.state.gridCols, 25);
        EXPECT_EQ(e.ed.state.gridRows, 25);
    }
}

// setupScreen changes its argument, so each call needs a variable. redrawAll passes the profile's
// own requestedMode, which holds the remapped number afterwards.
TEST(EditingView, SetupScreenWritesTheRemappedModeBack) {
    ScriptedEditor e;
    for (int asked : {2, 3, 4, 5, 6, 10, 11}) {
        auto mode = static_cast<int16_t>(asked);
        setupScreen(e.ed, mode);
        EXPECT_EQ(mode, 7) << asked;
    }
    int16_t one = 1;
    setupScreen(e.ed, one);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(e.ed.profile.colourCount, 4);
    EXPECT_EQ(e.screen.mode(), 7);
}

TEST(EditingView, FullRedrawReturnsToTheStartValues) {
    ScriptedEditor e;
    e.ed.state.gridCols = 30;
    e.ed.state.gridRows = 20;
    e.open(12);
    fillPattern(e.ed, 1);
    // Buffer 1 has (4 + 2 * 4) % 15 + 1 = 13 in this cell, so drawing the wrong buffer would
    // change the picture.
    e.ed.buffers->cell(2, 4, 4) = 9;
    EditorState& st = e.ed.state;
    st.currentBuffer = 2;
    st.currentColour = 4;
    st.editStatus = EditStatus::Draw;
    st.cursorX = 7;
    st.cursorY = 5;
    st.lastKey = "x";
    e.ed.clipboard->holdsImage = true;
    e.ed.clipboard->cells[3][3] = 6;

    redrawAll(e.ed);

    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 1);
    EXPECT_TRUE(st.lastKey.empty());
    EXPECT_FALSE(st.quitRequested);
    EXPECT_TRUE(st.shadowText);
    EXPECT_FALSE(e.ed.clipboard->holdsImage);
    EXPECT_EQ(e.ed.clipboard->cells[3][3], 6) << "the clipboard's cells stay";
    EXPECT_EQ(st.gridCols, 30) << "the grid size survives a full redraw";
    EXPECT_EQ(st.gridRows, 20);

    // The same picture as an editor that has just started on these cells.
    ScriptedEditor fresh;
    fresh.ed.state.gridCols = 30;
    fresh.ed.state.gridRows = 20;
    fillPattern(fresh.ed, 1);
    fresh.open(12);
    EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
    // Two editors could share one mistake, so the read-outs are also held against an expected
    // picture.
    EXPECT_TRUE(
        testing::sameIn(e.picture(), testing::expectedReadouts(testing::kPanel12, {}), testing::kPanel12.readoutArea))
        << "the read-outs show X: 1 and Y: 1";
}

TEST(EditingView, RestartDrawsThePanelOverTheOldOneAndKeepsTheCells) {
    ScriptedEditor e("wait:30");
    e.open(12);
    e.loop();  // the clock moves on
    fillPattern(e.ed, 1);
    drawEditingView(e.ed);
    EditorState& st = e.ed.state;
    st.currentColour = 4;
    st.currentBuffer = 3;
    st.editStatus = EditStatus::Delete;
    st.cursorX = 12;
    st.cursorY = 9;
    // Puts the changed values on the panel, so that restartEditing has something old to paint
    // over.
    drawIndicators(e.ed);
    showCursorX(e.ed);
    showCursorY(e.ed);

    restartEditing(e.ed);

    // The script's wait moved the clock 30 seconds past 36000, so the start time must be 36030.
    EXPECT_DOUBLE_EQ(st.startSeconds, 10 * 3600 + 30) << "the minutes count from the restart";
    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    ScriptedEditor fresh;
    fillPattern(fresh.ed, 1);
    fresh.open(12);
    EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
}

}  // namespace
}  // namespace tessaro
