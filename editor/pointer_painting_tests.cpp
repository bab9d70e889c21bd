/*
 * Checks painting with the pointer mostly by equivalence: a script of pointer events and a script
 * of keys must leave the same result. Each script runs in a fresh editor with its own folder, ends
 * by saving, and is reduced to a record of cells, undo steps, cursor, status and saved files,
 * which the tests compare. Pixel places are worked out from the layout of the mode under test, so
 * one case serves several modes. The later tests drive the painter directly with extreme places,
 * check how pixels map to cells, and look at the outline, the views and the colour picker, which
 * the comparison by keys doesn't reach.
 */
#include "editor/pointer_painting.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/nearest.h"
#include "model/cell_geometry.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;
using testing::TempDir;

constexpr int kModes[] = {1, 7, 8, 9, 12, 13};

// The places of a mode's editing view as a script names them.
struct View {
    EditorLayout layout;
    int cols, rows;

    // Reads the layout from an editor opened only for this and returns copies, so the view
    // outlives the probe. The places fit a run only as long as that run opens the mode with the
    // same grid size.
    static View of(int mode) {
        ScriptedEditor probe;
        probe.open(static_cast<int16_t>(mode));
        return {probe.ed.layout, probe.ed.state.gridCols, probe.ed.state.gridRows};
    }
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // The last pixel of cell (x, y), just before its right and bottom lines,
    // and its first, on its left and top lines.
    std::string last(int x, int y) const {
        // x2 and y2 already belong to the next cell, so one less is the last pixel of this one.
        // Scripts mix first and last pixels so that a cell boundary that is off by one shows up as
        // a wrong cell.
        const CellRect r = cellRect(layout, x, y);
        return at(r.x2 - 1, r.y2 - 1);
    }
    std::string first(int x, int y) const {
        const CellRect r = cellRect(layout, x, y);
        return at(r.x1, r.y1);
    }
};

// What a run leaves that the user can tell: the cells, every step the undo
// key would take back, where the cursor is and how it paints, and the files
// a save writes.
struct Outcome {
    CellGrid cells{};
    std::vector<CellGrid> undone;
    int cursorX = 0, cursorY = 0;
    EditStatus status = EditStatus::Move;
    std::string vga, bas;
};

// Plays the script in a new editor and then saves as PTR. The folder is set before the run, so
// both files land in dir, and they are read before dir goes out of scope. An empty script is fine:
// only the save is then played.
Outcome run(int mode, const std::string& script) {
    TempDir dir;
    ScriptedEditor e(script + " shot:" + (dir.path() / "end.txt").string() + " S Enter \"PTR\" Enter");
    e.ed.keepFilesIn(dir.path());
    e.run(std::to_string(mode));
    Outcome o;
    // The save ran after the painting; its files and the state it found.
    o.cells = e.ed.currentGrid();
    o.cursorX = e.ed.state.cursorX;
    o.cursorY = e.ed.state.cursorY;
    o.status = e.ed.state.editStatus;
    // Undo is played on copies of the history and the grid, so the editor isn't touched. The first
    // entry of undone is the grid one step back and the last is the grid before the first step; no
    // entries means nothing was painted.
    UndoHistory history = e.ed.currentHistory();
    CellGrid grid = o.cells;
    while (history.undo(grid)) o.undone.push_back(grid);
    o.vga = testing::contentsOf(dir.path() / "PTR.VGA");
    o.bas = testing::contentsOf(dir.path() / "PTR.BAS");
    return o;
}

// A pointer script and the key script that must leave the same outcome. Both are functions of the
// view because pixel places and distances to the grid's edge differ between modes.
struct Case {
    const char* name;
    std::function<std::string(const View&)> pointer, keys;
};

// Each key is followed by a space, so the result can be joined directly to the next word of a
// script.
std::string repeat(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key + " ";
    return s;
}

// Tests pick some entries by position, so add new cases at the end or adjust those indexes. The
// key scripts count from the cursor's start at (1, 1).
const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"single cells, each a step",
         [](const View& v) {
             return "press:" + v.last(3, 4) + " release:" + v.last(3, 4) + " press:" + v.first(7, 2) +
                    " release:" + v.first(7, 2);
         },
         [](const View&) {
             // Two steps right and three down lead to (3, 4), where one Enter starts drawing and
             // the next ends it. Four right and two up then lead to (7, 2) without painting
             // between the two cells.
             return "Right Right Down Down Down Enter Enter " + repeat("Right", 4) + "Up Up Enter Enter";
         }},
        {"a fast diagonal drag in one move",
         [](const View& v) { return "press:" + v.first(1, 1) + " move:" + v.last(7, 3) + " release:" + v.last(7, 3); },
         [](const View&) { return "Enter Right PgDn Right Right PgDn Right Enter"; }},
        {"a drag off the grid and back",
         [](const View& v) {
             // This place is level with row 5 but beyond the right edge. The stretch from here to
             // (9000, 9000) and back lies wholly off the grid, so it must add no cells.
             const std::string out = View::at(v.layout.gridRight + 40, cellRect(v.layout, 1, 5).y1 + 1);
             return "press:" + v.last(v.cols - 2, 5) + " move:" + out + " move:" + View::at(9000, 9000) +
                    " move:" + out + " move:" + v.first(v.cols - 4, 5) + " release:" + v.first(v.cols - 4, 5);
         },
         [](const View& v) {
             // The cursor goes to column cols - 2, draws two steps right to the edge, then four
             // left to cols - 4. Cells cols - 4 to cols of row 5 are painted, and the cursor ends
             // where the pointer was released.
             return repeat("Right", v.cols - 3) + repeat("Down", 4) + "Enter Right Right " + repeat("Left", 4) +
                    "Enter";
         }},
        {"a drag across the preview",
         [](const View& v) {
             // The detour goes three pixels above the top row and returns to (1, 1). It must add
             // nothing to the three cells from (1, 1) to (3, 1).
             const std::string preview = View::at(v.layout.previewCentreX, cellRect(v.layout, 1, 1).y1 - 3);
             return "press:" + v.last(1, 1) + " move:" + preview + " move:" + v.first(1, 1) + " move:" + v.last(3, 1) +
                    " release:" + v.last(3, 1);
         },
         [](const View&) { return "Enter Right Right Enter"; }},
        {"the right button erases",
         [](const View& v) {
             return "Enter " + repeat("Right", 5) + "Enter rightpress:" + v.last(2, 1) + " move:" + v.first(4, 1) +
                    " rightrelease:" + v.first(4, 1);
         },
         [](const View&) {
             // Drawing fills columns 1 to 6 of row 1. Four steps left lead back to column 2, and
             // erasing to column 4 leaves 1, 5 and 6.
             return "Enter " + repeat("Right", 5) + "Enter " + repeat("Left", 4) + "Del Right Right Del";
         }},
        {"a stroke ends the keys' drawing",
         [](const View& v) {
             // Drawing by keys is still on when the press comes. The jump to (5, 5) must not paint
             // a trail from (3, 1), and the Right and Down after the release must move without
             // drawing.
             return "Enter Right Right press:" + v.last(5, 5) + " move:" + v.last(6, 5) + " release:" + v.last(6, 5) +
                    " Right Down";
         },
         [](const View&) {
             return "Enter Right Right Enter Right Right Down Down Down Down Enter Right Enter Right Down";
         }},
        {"moves with no button held paint nothing",
         [](const View& v) {
             return "move:" + v.last(2, 2) + " move:" + v.last(9, 9) + " release:" + v.last(9, 9) +
                    " move:" + v.first(1, 1) + " Enter Right Enter";
         },
         [](const View&) { return "Enter Right Enter"; }},
        {"a press off the grid starts no stroke",
         [](const View& v) {
             return "press:" + View::at(2, 2) + " move:" + v.last(2, 2) + " move:" + v.last(4, 2) +
                    " release:" + v.last(4, 2) + " press:-5,-5 move:" + v.last(3, 3) + " release:" + v.last(3, 3);
         },
         [](const View&) { return ""; }},
        {"a key during a stroke ends it",
         [](const View& v) {
             // Right ends the stroke and moves the cursor from (3, 2) to (4, 2) without painting.
             // The button counts as held after that, yet the move to column 6 adds nothing.
             return "press:" + v.last(2, 2) + " move:" + v.last(3, 2) + " Right move:" + v.last(6, 2) +
                    " release:" + v.last(6, 2);
         },
         [](const View&) { return "Right Down Enter Right Enter Right"; }},
        {"the colour the keys chose",
         [](const View& v) {
             return "C Right Right Enter press:" + v.last(2, 2) + " move:" + v.last(2, 4) + " release:" + v.last(2, 4);
         },
         [](const View&) { return "C Right Right Enter Right Down Enter Down Down Enter"; }},
        {"a line with Shift held",
         [](const View& v) {
             return "Shift+press:" + v.first(2, 2) + " move:" + v.last(5, 4) + " release:" + v.last(5, 4);
         },
         [](const View&) { return "Right Down K Right Right Right Down Down I"; }},
        {"a filled ellipse with Ctrl, Shift and Alt, dragged past the edge and back",
         [](const View& v) {
             return "Ctrl+Shift+Alt+press:" + v.last(3, 3) + " move:" + View::at(9000, 9000) + " move:" + v.last(9, 7) +
                    " release:" + v.last(9, 7);
         },
         [](const View&) { return "Right Right Down Down K " + repeat("Right", 6) + repeat("Down", 4) + "Q"; }},
        {"a rectangle, an outline, a filled one and an ellipse",
         [](const View& v) {
             return "Ctrl+press:" + v.last(1, 1) + " Ctrl+release:" + v.last(4, 3) + " Alt+Ctrl+press:" + v.last(6, 6) +
                    " release:" + v.last(8, 9) + " Ctrl+Shift+press:" + v.last(2, 10) + " release:" + v.last(9, 14);
         },
         [](const View&) {
             // The cursor's path visits the same corners: (1, 1) to (4, 3) for B, (6, 6) to (8, 9)
             // for D, and (2, 10) to (9, 14) for O. Each shape must be one undo step, as by keys.
             return "K Right Right Right Down Down B Right Right Down Down Down K Right Right Down Down Down D " +
                    repeat("Left", 6) + "Down K " + repeat("Right", 7) + repeat("Down", 4) + "O";
         }},
        {"the right button draws a shape in colour 0",
         [](const View& v) {
             return "Enter " + repeat("Right", 5) + "Enter Ctrl+rightpress:" + v.last(2, 1) + " move:" + v.last(4, 2) +
                    " rightrelease:" + v.last(4, 2);
         },
         [](const View&) {
             // Erasing passes (2, 1), (3, 1), (4, 1) and (4, 2), but the rectangle also covers (2,
             // 2) and (3, 2). Row 2 is still blank, so the cells come out equal, and both runs
             // take one step and end at (4, 2).
             return "Enter " + repeat("Right", 5) + "Enter " + repeat("Left", 4) + "Del Right Right Down Del";
         }},
        {"a key during a shape's drag drops it",
         [](const View& v) {
             // The drag had moved the cursor to (6, 2), so Right leaves it at (7, 2). The release
             // at column 9 must neither draw the line nor move the cursor.
             return "Shift+press:" + v.last(2, 2) + " move:" + v.last(6, 2) + " Right release:" + v.last(9, 2);
         },
         [](const View&) { return "Right Down " + repeat("Right", 5); }},
    };
    return all;
}

TEST(PointerPainting, APointerScriptAndItsKeysLeaveTheSameCellsHistoryAndFiles) {
    for (const int mode : kModes) {
        const View view = View::of(mode);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            const Outcome byPointer = run(mode, c.pointer(view)), byKeys = run(mode, c.keys(view));
            EXPECT_EQ(byPointer.cells, byKeys.cells);
            EXPECT_EQ(byPointer.undone, byKeys.undone);
            EXPECT_EQ(byPointer.undone.size(), byKeys.undone.size());
            EXPECT_EQ(byPointer.cursorX, byKeys.cursorX);
            EXPECT_EQ(byPointer.cursorY, byKeys.cursorY);
            EXPECT_EQ(byPointer.status, byKeys.status);
            // Two missing files would compare as equal, so one of them must be shown to hold
            // something.
            EXPECT_FALSE(byPointer.vga.empty());
            EXPECT_EQ(byPointer.vga, byKeys.vga);
            EXPECT_EQ(byPointer.bas, byKeys.bas);
        }
    }
}

// The cases are not all alike: a stroke paints what its keys do, and those
// keys paint something.
TEST(PointerPainting, TheCasesPaintWhatTheyShould) {
    const View view = View::of(12);
    const Outcome diagonal = run(12, cases()[1].pointer(view));
    // The line covers six columns and two rows, so its row is 1 + (x - 1) / 3, rounded: x = 2
    // gives 1.33 and stays in row 1, x = 3 gives 1.67 and goes to row 2.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}})
        EXPECT_EQ(diagonal.cells[x][y], 15) << x << "," << y;
    EXPECT_EQ(diagonal.cells[2][2], 0) << "no more than the line";
    EXPECT_EQ(diagonal.undone.size(), 1u) << "one stroke, one step";
    const Outcome offGrid = run(12, cases()[7].pointer(view));
    EXPECT_TRUE(offGrid.undone.empty()) << "nothing painted";
}

// A front end may pass any number for a place far off the picture.
TEST(PointerPainting, PlacesFarOffThePicturePaintOnlyWhereTheLineCrossesTheGrid) {
    ScriptedEditor e;
    e.open(12);
    PointerPainter painter(e.ed);
    const CellRect r = cellRect(e.ed.layout, 3, 2);
    painter.handle({PointerAction::Press, PointerButton::Left, r.x1, r.y1});
    painter.handle({PointerAction::Move, PointerButton::Left, INT_MAX, r.y1});
    // This line runs from the far right to the far upper left. By the time it reaches the grid's
    // columns it is far above the grid, so only the earlier move along row 2 paints, and (2, 2)
    // stays blank.
    painter.handle({PointerAction::Move, PointerButton::Left, INT_MIN, INT_MIN});
    painter.handle({PointerAction::Release, PointerButton::Left, INT_MIN, INT_MIN});
    for (int x = 3; x <= 25; ++x) EXPECT_EQ(e.ed.buffers->cell(1, x, 2), 15) << x;
    EXPECT_EQ(e.ed.buffers->cell(1, 2, 2), 0);
    EXPECT_EQ(e.ed.state.editStatus, EditStatus::Move);
}

TEST(PointerPainting, TheLastPixelOfACellIsThatCellInEveryMode) {
    for (const int mode : kModes) {
        const View v = View::of(mode);
        for (const CellPoint cell : {CellPoint{1, 1}, CellPoint{v.cols, v.rows}, CellPoint{3, v.rows - 1}}) {
            const CellRect r = cellRect(v.layout, cell.x, cell.y);
            EXPECT_EQ(cellAt(v.layout, r.x2 - 1, r.y2 - 1), cell) << "mode " << mode;
            EXPECT_EQ(cellAt(v.layout, r.x1, r.y1), cell) << "mode " << mode;
            // Places past the edge aren't clamped: beyond the last cell comes (cols + 1, rows +
            // 1), and before the first comes (0, 0). A stroke needs such cells to follow the
            // pointer off the grid.
            EXPECT_EQ(cellAt(v.layout, r.x2, r.y2), (CellPoint{cell.x + 1, cell.y + 1})) << "mode " << mode;
        }
        EXPECT_EQ(cellAt(v.layout, v.layout.gridLeft - 1, v.layout.gridTop - 1), (CellPoint{0, 0}));
    }
}

// The outline of the cell under a pointer that paints nothing shows only
// once the pointer moves: not where the window found it when it opened,
// not again after a key took it away while the pointer stayed put.
TEST(PointerPainting, TheOutlineShowsOnlyWhenThePointerMoves) {
    const View v = View::of(12);
    const CellRect five = cellRect(v.layout, 5, 5), six = cellRect(v.layout, 6, 5);
    const std::string inFive = View::at(five.x1 + 2, five.y1 + 2), inSix = View::at(six.x1 + 2, six.y1 + 2);
    // The top line of a cell, half way across: a grid line, white while outlined.
    const auto outlined = [](const testing::Picture& p, const CellRect& r) {
        // Half way across, the top line belongs to this column alone, so the outlines of the
        // neighbouring cells 5 and 6 can't be mistaken for each other.
        return p.at((r.x1 + r.x2) / 2, r.y1) == 15;
    };
    struct Steps {
        std::string steps;
        bool five, six;
    };
    const std::vector<Steps> cases{
        {"move:" + inFive, false, false},
        {"move:" + inFive + " move:" + inSix, false, true},
        {"move:" + inSix + " move:" + inFive, true, false},
        {"move:" + inSix + " move:" + inFive + " Right move:" + inFive, false, false},
        {"move:" + inSix + " move:" + inFive + " Right move:" + inSix, false, true},
    };
    for (const Steps& c : cases) {
        SCOPED_TRACE(c.steps);
        ScriptedEditor e(c.steps + " idle:1");
        testing::Picture last;
        // Each poll overwrites the picture, so the last one stays. The idle at the end of the
        // script gives the editor a poll after the final move has been handled.
        e.frontend.onPoll = [&](const Framebuffer&) { last = e.picture(); };
        e.run("12");
        ASSERT_FALSE(last.pixels.empty());
        EXPECT_EQ(outlined(last, five), c.five);
        EXPECT_EQ(outlined(last, six), c.six);
    }
}

// Help, the status and the buffer view end on a press, not on a move or a
// release; the press that ends them paints nothing.
TEST(PointerPainting, ViewsEndOnAPressAsOnAKey) {
    const View v = View::of(12);
    for (const std::string opens : {"F1", "F4", "Ctrl+V"}) {
        SCOPED_TRACE(opens);
        ScriptedEditor e(opens + " move:" + v.last(2, 2) + " release:" + v.last(2, 2) + " press:" + v.last(3, 3) +
                         " release:" + v.last(3, 3) + " Right");
        e.run("12");
        EXPECT_EQ(e.ed.buffers->cell(1, 3, 3), 0);
        // Had the move or the release closed the view, the press would have painted (3, 3) and
        // taken the cursor there. Had the press not closed it, Right would not have moved the
        // cursor from 1 to 2.
        EXPECT_EQ(e.ed.state.cursorX, 2) << "the key after the press moved the cursor";
    }
}

TEST(PointerPainting, APressOnASwatchChoosesItAndClosesThePicker) {
    for (const int mode : {9, 13}) {
        ScriptedEditor probe;
        probe.open(static_cast<int16_t>(mode));
        const int w = probe.ed.profile.screenWidth, h = probe.ed.profile.screenHeight;
        const bool square = probe.ed.profile.colourCount > 16;
        const int cols = square ? 16 : probe.ed.profile.colourCount, rows = square ? 16 : 1;
        // Swatches are 10 pixels wide and 5 high, centred on the screen. In mode 13, 320 by 200,
        // that puts left at 80 and top at 60, so the press at (109, 139) hits column 3 of row 16,
        // which is colour 15 * 16 + 2 = 242.
        const int left = nearest(w / 2.0 - cols * 5), top = nearest(h / 2.0 - rows * 2.5);
        // The last pixel of swatch (3, rows), before the next one's border.
        const int x = left + 30 - 1, y = top + 5 * rows - 1;
        // The first press is one pixel left of the swatches and must leave the picker open;
        // otherwise the second press could not choose a colour.
        ScriptedEditor e("C move:" + View::at(x, y) + " press:" + View::at(left - 1, top) + " press:" + View::at(x, y) +
                         " release:" + View::at(x, y) + " Right");
        e.run(std::to_string(mode));
        EXPECT_EQ(e.ed.state.currentColour, (rows - 1) * cols + 2) << "mode " << mode;
        EXPECT_EQ(e.ed.state.cursorX, 2) << "mode " << mode << ": the picker was closed";
    }
}

}  // namespace
}  // namespace tessaro
