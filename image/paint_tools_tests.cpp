#include "image/paint_tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "context/editor_context.h"
#include "model/cell_shapes.h"
#include "tests/support/command_run.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"
#include "ui/drawing_overlay.h"

namespace tessaro {
namespace {

using testing::CommandRun;
using Cells = std::set<std::pair<int, int>>;

// The painted cells of a buffer's active area.
Cells paintedIn(const EditorContext& ed, int buffer) {
    Cells cells;
    for (int x = 1; x <= ed.state.gridCols; ++x)
        for (int y = 1; y <= ed.state.gridRows; ++y)
            if (ed.buffers->cell(buffer, x, y) != 0) cells.insert({x, y});
    return cells;
}

Cells withMirror(std::vector<CellPoint> cells, int cols, bool mirrored) {
    Cells out;
    for (const CellPoint c : cells) {
        out.insert({c.x, c.y});
        if (mirrored) out.insert({cols + 1 - c.x, c.y});
    }
    return out;
}

// Keys on an empty store give the cells of the tool, mirrored too with W,
// on grids of an odd and an even width; each is one undo step, which takes
// the whole change back, mirrored half included.
TEST(PaintTools, KeysPaintTheToolsCellsAsOneStep) {
    struct Case {
        std::string keys;
        ShapeKind kind;
        CellPoint a, b;
    };
    const std::vector<Case> cases{
        {"Down K Right Right Right Right Down Down I", ShapeKind::Line, {1, 2}, {5, 4}},
        {"K Right Down Down Down Down Down B", ShapeKind::Rectangle, {1, 1}, {2, 6}},
        {"Right Right Right K Left Left Down Down D", ShapeKind::FilledRectangle, {4, 1}, {2, 3}},
        {"Down Down Down Down Down Down Down K Up Up Up Up Up Up Right Right Right Right Right Right Right Right O",
         ShapeKind::Ellipse,
         {1, 8},
         {9, 2}},
        {"K Right Right Right Right Right Right Down Down Down Down Q", ShapeKind::FilledEllipse, {1, 1}, {7, 5}},
        {"Right Right K I", ShapeKind::Line, {3, 1}, {3, 1}},
    };
    for (const int cols : {25, 24}) {
        for (const bool mirrored : {false, true}) {
            for (const Case& c : cases) {
                const std::string keys = (mirrored ? "W " : "") + c.keys;
                SCOPED_TRACE(keys + " on " + std::to_string(cols) + " columns");
                CommandRun run(keys, 12, cols, 20, -1, false);
                run.e.loop();
                const EditorContext& ed = run.e.ed;
                EXPECT_EQ(paintedIn(ed, 1), withMirror(shapeCells(c.kind, c.a, c.b), cols, mirrored));
                EXPECT_FALSE(ed.state.hasMark());
                EXPECT_EQ(ed.histories.of(1).undoSteps(), 1u);
                CommandRun undone(keys + " Ctrl+Z", 12, cols, 20, -1, false);
                undone.e.loop();
                EXPECT_EQ(undone.e.ed.buffers->grid(1), CellGrid{});
            }
        }
    }
}

// A ring of colour 4 around (3, 3) on a 10 x 10 grid: F inside fills the
// ring's inside, F outside the rest; with W the mirrored cell's region too.
TEST(PaintTools, FillFillsTheRegionAndItsMirror) {
    const auto ringed = [](CommandRun& run) {
        for (int x = 2; x <= 4; ++x)
            for (int y = 2; y <= 4; ++y)
                if (x != 3 || y != 3) run.e.ed.buffers->cell(1, x, y) = 4;
    };
    struct Case {
        std::string keys;
        int cells;  // of the drawing colour 15 afterwards
    };
    const std::vector<Case> cases{
        {"Down Down Right Right F", 1},
        {"F", 100 - 9},
        {"W Down Down Right Right F", 1 + 91},              // the inside, and from (8, 3) the outside
        {"W Down Down Shift+Right Right Right F", 91 + 1},  // the same from the other side
        {"W F", 91},                                        // (1, 1) and (10, 1) share a region
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CommandRun run(c.keys, 12, 10, 10, -1, false);
        ringed(run);
        run.e.loop();
        int painted = 0;
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y) painted += run.e.ed.buffers->cell(1, x, y) == 15;
        EXPECT_EQ(painted, c.cells);
        EXPECT_EQ(run.e.ed.histories.of(1).undoSteps(), painted > 0 ? 1u : 0u);
        EXPECT_EQ(run.e.ed.state.editStatus, EditStatus::Move);
        // The axis aside, the screen is the view of the cells.
        if (!c.keys.starts_with("W")) {
            EXPECT_TRUE(testing::samePicture(run.e.picture(), testing::viewOf(run.e.ed)));
        }
    }
}

// Painting with the keys in Draw and Delete, mirrored: the cell across the
// middle takes the same colour; in the middle column of an odd width the
// cell is its own mirror.
TEST(PaintTools, MirroredDrawingRepeatsEveryPaintedAndErasedCell) {
    CommandRun odd("W Enter Right Enter Shift+Right Shift+Right Right Enter Enter", 12, 25, 10, -1, false);
    odd.e.loop();
    EXPECT_EQ(paintedIn(odd.e.ed, 1), (Cells{{1, 1}, {2, 1}, {25, 1}, {24, 1}, {13, 1}}));
    EXPECT_EQ(odd.e.ed.histories.of(1).undoSteps(), 2u);
    CommandRun even("W Enter Enter Shift+Right Shift+Right Right Enter Enter", 12, 24, 10, -1, false);
    even.e.loop();
    EXPECT_EQ(paintedIn(even.e.ed, 1), (Cells{{1, 1}, {24, 1}, {12, 1}, {13, 1}}));
    CommandRun erased("W Enter Enter Right Enter Left Del Right Del", 12, 24, 10, -1, false);
    erased.e.loop();
    EXPECT_EQ(paintedIn(erased.e.ed, 1), Cells{});
    CommandRun off("W W Enter Enter", 12, 24, 10, -1, false);
    off.e.loop();
    EXPECT_EQ(paintedIn(off.e.ed, 1), (Cells{{1, 1}}));
}

// Without a mark a shape key says so and changes nothing; the box takes the
// next key (Enter here, which would else start drawing).
TEST(PaintTools, AShapeWithoutAMarkSaysSoAndChangesNothing) {
    for (const std::string key : {"I", "B", "D", "O", "Q", "i", "q"}) {
        CommandRun run(key + " Enter", 12, 25, 25, -1, false);
        run.e.loop();
        EXPECT_EQ(run.e.ed.state.editStatus, EditStatus::Move) << key;
        EXPECT_EQ(paintedIn(run.e.ed, 1), Cells{}) << key;
        EXPECT_TRUE(testing::samePicture(run.e.picture(), run.start)) << key;
    }
}

// K sets the mark; K again or Esc takes it away, and only with no mark set
// does Esc ask "QUIT to DOS ?".
TEST(PaintTools, EscTakesTheMarkAwayBeforeItAsksToQuit) {
    CommandRun k("K Right K", 12, 25, 25, -1, false);
    k.e.loop();
    EXPECT_FALSE(k.e.ed.state.hasMark());
    CommandRun esc("K Right Esc", 12, 25, 25, -1, false);
    EXPECT_FALSE(esc.e.loop());
    EXPECT_FALSE(esc.e.ed.state.hasMark());
    EXPECT_TRUE(testing::samePicture(esc.e.picture(), testing::viewOf(esc.e.ed))) << "the outline is gone";
    CommandRun quit("K Esc Esc Enter", 12, 25, 25, -1, false);
    EXPECT_TRUE(quit.e.loop()) << "the second Esc asks, Enter answers Ok";
}

// While the mark is set, the cells of the rectangle's border are outlined
// as the cursor is, the mark's in its own colour; the cells stay as they were.
TEST(PaintTools, TheMarkShowsWhereTheShapeGoes) {
    CommandRun run("K Right Right Down", 12, 25, 25, -1, true);
    run.e.loop();
    const EditorContext& ed = run.e.ed;
    EXPECT_EQ(ed.buffers->slots, run.before.slots);
    const auto edge = [&](int x, int y) {
        const CellRect r = cellRect(ed.layout, x, y);
        return run.e.pixel((r.x1 + r.x2) / 2, r.y1 + (y == 1 ? 0 : 1) * (r.y2 - r.y1));
    };
    EXPECT_EQ(edge(1, 1), kMarkColour);
    EXPECT_EQ(edge(2, 1), kOutlineColour);
    EXPECT_EQ(edge(2, 2), kOutlineColour);
    EXPECT_EQ(edge(5, 5), 7);
}

TEST(PaintTools, TakeAndReplaceAColour) {
    CommandRun take("Right Down E", 12, 25, 25, -1, true);
    take.e.loop();
    EXPECT_EQ(take.e.ed.state.currentColour, take.before.cell(1, 2, 2));
    EXPECT_TRUE(testing::samePicture(take.e.picture(), testing::viewOf(take.e.ed)));

    struct Case {
        std::string keys;
        bool replaced;
    };
    for (const Case& c :
         {Case{"Right U Enter", true}, Case{"Right U Esc", false}, Case{"Right U Right Enter", false}}) {
        CommandRun run(c.keys, 12, 25, 25, -1, true);
        const int from = run.before.cell(1, 2, 1);
        ASSERT_NE(from, 15);
        run.e.loop();
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 80; ++y) {
                const int was = run.before.cell(1, x, y), now = run.e.ed.buffers->cell(1, x, y);
                const bool active = x <= 25 && y <= 25;
                ASSERT_EQ(now, was == from && active && c.replaced ? 15 : was) << c.keys << " " << x << "," << y;
            }
        }
        EXPECT_EQ(run.e.ed.histories.of(1).undoSteps(), c.replaced ? 1u : 0u);
    }
    // The drawing colour itself: no question, so Enter goes to the main loop.
    CommandRun same("U Enter", 12, 25, 25, -1, false);
    same.e.ed.buffers->cell(1, 1, 1) = 15;
    same.e.loop();
    EXPECT_EQ(same.e.ed.state.editStatus, EditStatus::Draw);
    EXPECT_EQ(same.e.ed.histories.of(1).undoSteps(), 0u);
}

// The onion skin shows buffer 1's cells in buffer 2's empty ones as dots,
// only in the grid: the cells and the preview are the same with it on.
TEST(PaintTools, TheOnionSkinShowsOnlyInTheGrid) {
    CommandRun on("2 J", 12, 25, 25, -1, false);
    on.e.ed.buffers->cell(1, 5, 5) = 4;
    on.e.ed.buffers->cell(2, 6, 6) = 9;
    on.e.ed.buffers->cell(1, 6, 6) = 2;  // under a painted cell: not shown
    on.e.loop();
    const EditorContext& ed = on.e.ed;
    const CellRect r = cellRect(ed.layout, 5, 5);
    const int mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
    EXPECT_EQ(on.e.pixel(mx, my), 4);
    EXPECT_EQ(on.e.pixel(r.x1 + 1, r.y1 + 1), 0) << "a dot, not a painted cell";
    EXPECT_EQ(paintedIn(ed, 2), (Cells{{6, 6}}));
    CommandRun off("2 J J", 12, 25, 25, -1, false);
    *off.e.ed.buffers = *ed.buffers;
    off.e.loop();
    EXPECT_EQ(off.e.pixel(mx, my), 0);
    const testing::Picture a = on.e.picture(), b = off.e.picture();
    const Rect grid{ed.layout.gridLeft, ed.layout.gridTop, ed.layout.gridRight, ed.layout.gridBottom};
    EXPECT_TRUE(testing::sameIn(a, b, {0, 0, grid.x0 - 1, a.height - 1})) << "the preview and the panel";
}

// A save with the onion skin on writes the same files as with it off.
TEST(PaintTools, TheOnionSkinIsNeverSaved) {
    std::string saved[2][2];
    for (const bool onion : {false, true}) {
        testing::TempDir dir;
        testing::ScriptedEditor e(std::string("2 ") + (onion ? "J " : "") + "S Enter \"ONION\" Enter");
        e.ed.keepFilesIn(dir.path());
        e.open(12);
        e.ed.buffers->cell(1, 3, 3) = 4;
        e.ed.buffers->cell(2, 5, 5) = 9;
        e.loop();
        EXPECT_EQ(e.ed.state.onionSkin, onion);
        saved[onion][0] = testing::contentsOf(dir.path() / "ONION.VGA");
        saved[onion][1] = testing::contentsOf(dir.path() / "ONION.BAS");
    }
    EXPECT_FALSE(saved[0][0].empty());
    EXPECT_EQ(saved[1][0], saved[0][0]);
    EXPECT_EQ(saved[1][1], saved[0][1]);
}

}  // namespace
}  // namespace tessaro
