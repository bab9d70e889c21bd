#include "image/grid_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/command_run.h"
#include "tests/support/panel_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"
#include "ui/prompt_panel.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

using testing::CommandRun;
using testing::fillStore;
using testing::inGrid;
using testing::Picture;
using testing::ScriptedEditor;
using testing::viewOf;

// A pixel inside the red box of messageBox, worked out by hand for each
// screen size: the box spans the screen's middle 210 x 20 design pixels.
struct MessagePoint {
    int mode, x, y;
};
constexpr MessagePoint kInsideMessage[] = {{12, 120, 228}, {9, 120, 170}, {8, 120, 95}, {7, 60, 95}, {13, 60, 95}};

int messageColourAt(const Picture& p, int mode) {
    for (const MessagePoint& m : kInsideMessage)
        if (m.mode == mode) return p.at(m.x, m.y);
    return -1;
}

// Each answer of the failure table, with a Right after the command: it
// reaches the main loop only when the command asked no further question.
TEST(ChangeGrid, AcceptsOrRefusesTheTypedSizes) {
    struct Case {
        int mode;
        std::string answers;  // after G
        int cols, rows;
        bool refused;  // "Invalid value !" was shown, at the key after the last Enter
    };
    const std::vector<Case> cases{
        {12, "Esc", 25, 25, false},
        {12, "Right Enter", 25, 25, false},  // Cancel
        {12, "Enter Enter", 25, 25, false},
        {12, "Enter Esc", 25, 25, false},
        {12, "Enter \"9\" Enter", 25, 25, true},
        {12, "Enter \"81\" Enter", 25, 25, true},
        {12, "Enter \"1a\" Enter", 25, 25, true},
        {12, "Enter \"ab\" Enter", 25, 25, true},
        {12, "Enter \"30\" Enter Enter", 30, 25, false},
        {12, "Enter \"30\" Enter Esc", 30, 25, false},
        {12, "Enter \"30\" Enter \"9\" Enter", 30, 25, true},
        {12, "Enter \"30\" Enter \"81\" Enter", 30, 25, true},
        {12, "Enter \"30\" Enter \"x\" Enter", 30, 25, true},
        {12, "Enter \"10\" Enter \"80\" Enter", 10, 80, false},
        {12, "Enter \"80\" Enter \"10\" Enter", 80, 10, false},
        {12, "Enter \"12z\" Enter \"3:\" Backspace Backspace \"40\" Enter", 12, 40, false},  // two characters at most
        {9, "Enter \"80\" Enter \"80\" Enter", 80, 80, false},
        {8, "Enter \"10\" Enter \"80\" Enter", 10, 80, false},
        {7, "Enter \"80\" Enter \"51\" Enter", 80, 25, true},
        {7, "Enter \"80\" Enter \"50\" Enter", 80, 50, false},
        {13, "Enter \"10\" Enter \"51\" Enter", 10, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ": G " + c.answers);
        const std::string keys = "G " + c.answers;
        const long afterAnswers = static_cast<long>(parseKeyScript(keys).size());
        CommandRun run(keys + (c.refused ? " Space" : "") + " Right", c.mode, 25, 25, afterAnswers);
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        EXPECT_EQ(ed.state.gridCols, c.cols);
        EXPECT_EQ(ed.state.gridRows, c.rows);
        EXPECT_EQ(messageColourAt(run.watched, c.mode) == 4, c.refused) << "the red box";
        EXPECT_EQ(ed.buffers->slots, run.before.slots);
        EXPECT_EQ(ed.clipboard->cells, run.clipBefore);
        // Unchanged sizes leave the screen as it was; new ones draw the view
        // of the new grid, then the panel's indicators and read-outs, with
        // the cursor on (1, 1). Either way the Right then moved the cursor.
        EXPECT_EQ(ed.state.cursorX, 2);
        CommandRun right("Right", c.mode, c.cols, c.rows);
        if (c.cols != 25 || c.rows != 25) {
            drawEditingView(right.e.ed);
            drawIndicators(right.e.ed);
            showCursorX(right.e.ed);
            showCursorY(right.e.ed);
        }
        right.e.loop();
        EXPECT_TRUE(testing::samePicture(run.e.picture(), right.e.picture()));
    }
}

// What the panel shows step by step, drawn with the panel's own operations
// over the same view, seen at the poll numbered `watch`.
Picture panelAt(int mode, const std::string& keys, long watch, bool twoQuestions, bool refused) {
    ScriptedEditor e(keys);
    e.open(static_cast<int16_t>(mode));
    fillStore(e.ed);
    restartEditing(e.ed);
    Picture seen;
    e.frontend.onPoll = [&](const Framebuffer&) {
        if (e.frontend.keysHanded() == watch) seen = e.picture();
    };
    const int column = 20 * e.ed.profile.scaleX;
    ScriptedEditor::untilTheScriptEnds([&] {
        PromptPanel panel(e.ed.target());
        panel.prompt("Input new X Grid : [10..80]");
        panel.field(column, 2);
        if (twoQuestions) {
            panel.clear();
            panel.prompt(std::string("Input new Y Grid : [10..") + (e.ed.profile.screenWidth == 320 ? "50]" : "80]"));
            panel.field(column, 2);
        }
        if (refused) messageBox(e.ed.target(), "Invalid value !", MessageForm::Error);
    });
    return seen;
}

TEST(ChangeGrid, AsksInThePanelAndShowsTheErrorInsideIt) {
    struct Case {
        int mode;
        std::string answers;  // after G Enter; the picture is taken at the key after them
        bool twoQuestions, refused;
    };
    const std::vector<Case> cases{
        {12, "\"4\"", false, false},        // the column question, one digit typed
        {12, "\"ab\" Enter", false, true},  // the error box over the open panel
        {12, "\"30\" Enter", true, false},  // the row question in the panel cleared again
        {12, "\"30\" Enter \"99\" Enter", true, true},
        {7, "\"30\" Enter", true, false},  // 50 rows at most
        {7, "\"30\" Enter \"51\" Enter", true, true},
        {9, "\"30\" Enter \"5\"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ": G Enter " + c.answers);
        const long watch = static_cast<long>(parseKeyScript(c.answers).size());
        CommandRun run("G Enter " + c.answers, c.mode, 25, 25, watch + 2);
        run.e.loop();
        EXPECT_TRUE(testing::samePicture(run.watched, panelAt(c.mode, c.answers, watch, c.twoQuestions, c.refused)));
    }
}

// Cells outside a smaller grid keep their colours and come back with it.
TEST(ChangeGrid, ShrinkingAndGrowingBackBringsTheHiddenCellsBack) {
    CommandRun run("G Enter \"10\" Enter \"10\" Enter G Enter \"25\" Enter \"25\" Enter");
    run.e.loop();
    EXPECT_EQ(run.e.ed.buffers->slots, run.before.slots);
    EXPECT_EQ(run.e.ed.state.gridCols, 25);
    EXPECT_TRUE(testing::samePicture(run.e.picture(), run.start));
}

// The clipboard keeps its cells outside the grid as the buffers do: paste
// takes only the active area, whatever the grid was when it was filled.
TEST(ChangeGrid, PasteTakesTheClipboardsActiveAreaOfTheNewGrid) {
    struct Case {
        std::string keys;
        int fromCols, toCols;
    };
    const std::vector<Case> cases{
        {"Ctrl+C Enter Space 2 G Enter \"10\" Enter \"10\" Enter Ctrl+P Enter", 25, 10},
        {"Ctrl+C Enter Space 2 G Enter \"20\" Enter \"20\" Enter Ctrl+P Enter", 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CommandRun run(c.keys, 12, c.fromCols, c.fromCols);
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 80; ++y) {
                const int16_t copied =
                    inGrid(x, y, c.fromCols, c.fromCols) ? run.before.cell(1, x, y) : run.clipBefore[x][y];
                ASSERT_EQ(ed.clipboard->cells[x][y], copied) << x << "," << y;
                ASSERT_EQ(ed.buffers->cell(2, x, y),
                          inGrid(x, y, c.toCols, c.toCols) ? copied : run.before.cell(2, x, y))
                    << x << "," << y;
            }
        }
        EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
    }
}

TEST(ChangeGrid, NewImageOnASmallerGridSparesTheHiddenCells) {
    const std::string to20 = "Left Left Left Left Left Left Up Up Up Up Up Up Enter Enter ";
    CommandRun run(
        to20 + "G Enter \"10\" Enter \"10\" Enter N Enter G Enter \"25\" Enter \"25\" Enter", 12, 25, 25, -1, false);
    run.e.loop();
    const EditorContext& ed = run.e.ed;
    for (int x = 1; x <= 80; ++x)
        for (int y = 1; y <= 80; ++y)
            ASSERT_EQ(ed.buffers->cell(1, x, y), x == 20 && y == 20 ? 15 : 0) << x << "," << y;
    EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
}

TEST(GridFollowUp, TheSameSizeDrawsNothing) {
    ScriptedEditor e;
    e.open(12);
    e.ed.state.cursorX = 5;
    e.ed.state.cursorY = 7;
    e.ed.state.editStatus = EditStatus::Draw;
    const testing::Picture before = e.picture();
    followGridChange(e.ed, 25, 25);
    EXPECT_TRUE(testing::samePicture(e.picture(), before));
    EXPECT_EQ(e.ed.state.cursorX, 5);
    EXPECT_EQ(e.ed.state.cursorY, 7);
    EXPECT_EQ(e.ed.state.editStatus, EditStatus::Draw);
}

struct GridChangeCase {
    int mode, fromCols, fromRows, cols, rows;
};

const testing::PanelGeometry& panelOf(int mode) {
    static const testing::PanelGeometry panel7 = testing::panel320(7);
    return mode == 12 ? testing::kPanel12 : mode == 9 ? testing::kPanel9 : panel7;
}

TEST(GridFollowUp, ANewSizeRedrawsAndHomesTheCursor) {
    const std::vector<GridChangeCase> cases{
        {12, 25, 25, 30, 12},
        {12, 25, 25, 10, 10},
        {12, 25, 25, 80, 80},
        {12, 25, 25, 25, 24},
        {9, 25, 25, 10, 10},  // the old grid reaches below the nominal bottom
        {7, 26, 25, 25, 25},  // and past the nominal right edge
    };
    for (const GridChangeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.fromCols) + " x " +
                     std::to_string(c.fromRows) + " to " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        // An editor on the given grid with two painted cells.
        const auto openOn = [&](ScriptedEditor& editor, int cols, int rows) {
            editor.ed.state.gridCols = static_cast<int16_t>(cols);
            editor.ed.state.gridRows = static_cast<int16_t>(rows);
            editor.ed.buffers->cell(1, 2, 2) = 4;
            editor.ed.buffers->cell(1, 25, 25) = 6;
            editor.open(static_cast<int16_t>(c.mode));
        };
        ScriptedEditor e;
        openOn(e, c.fromCols, c.fromRows);
        e.ed.state.cursorX = 5;
        e.ed.state.cursorY = 7;
        e.ed.state.editStatus = EditStatus::Draw;
        e.ed.state.gridCols = static_cast<int16_t>(c.cols);
        e.ed.state.gridRows = static_cast<int16_t>(c.rows);
        followGridChange(e.ed, c.fromCols, c.fromRows);
        EXPECT_EQ(e.ed.state.cursorX, 1);
        EXPECT_EQ(e.ed.state.cursorY, 1);
        EXPECT_EQ(e.ed.state.editStatus, EditStatus::Draw) << "the status stays";

        // The same picture as an editor started on the new size, but for the
        // indicators, which show the status kept.
        ScriptedEditor fresh;
        openOn(fresh, c.cols, c.rows);
        const testing::PanelGeometry& g = panelOf(c.mode);
        const int w = e.screen.width(), h = e.screen.height();
        const testing::Picture now = e.picture(), expected = fresh.picture();
        EXPECT_TRUE(testing::sameIn(now, expected, {0, 0, w - 1, g.frame.y0 - 1}));
        EXPECT_TRUE(testing::sameIn(now, expected, {g.frame.x1 + 1, g.frame.y0, w - 1, h - 1}));
        EXPECT_TRUE(testing::sameIn(now, testing::expectedIndicators(g, {"Drawing", 15, 1}), g.indicatorArea));
        EXPECT_TRUE(testing::sameIn(now, testing::expectedReadouts(g, {}), g.readoutArea));
    }
}

}  // namespace
}  // namespace tessaro
