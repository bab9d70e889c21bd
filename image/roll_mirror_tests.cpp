#include "image/roll_mirror.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/command_run.h"
#include "tests/support/panel_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/prompt_panel.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

using testing::CommandRun;
using testing::fillStore;
using testing::Picture;
using testing::ScriptedEditor;
using testing::viewOf;

// What `show` draws over the view of a filled store on a cols x rows grid,
// seen at its first poll.
Picture shownOverView(int cols, int rows, const std::function<void(EditorContext&)>& show) {
    ScriptedEditor e("Esc");
    e.ed.state.gridCols = static_cast<int16_t>(cols);
    e.ed.state.gridRows = static_cast<int16_t>(rows);
    e.open(12);
    fillStore(e.ed);
    restartEditing(e.ed);
    Picture seen;
    e.frontend.onPoll = [&](const Framebuffer&) {
        if (e.frontend.keysHanded() == 0) seen = e.picture();
    };
    ScriptedEditor::untilTheScriptEnds([&] { show(e.ed); });
    return seen;
}

// Where cell (x, y) of the current buffer must have come from.
using Source = std::function<std::pair<int, int>(int x, int y)>;

// Checks the store after a command on `buffer`: its active area holds what
// `from` says, everything else is as before.
void expectMoved(const CommandRun& run, int buffer, int cols, int rows, const Source& from) {
    const EditorContext& ed = run.e.ed;
    for (int b = 1; b <= 3; ++b) {
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 80; ++y) {
                int sx = x, sy = y;
                if (b == buffer && x <= cols && y <= rows) std::tie(sx, sy) = from(x, y);
                ASSERT_EQ(ed.buffers->cell(b, x, y), run.before.cell(b, sx, sy))
                    << "buffer " << b << ", cell " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ed.clipboard->cells, run.clipBefore);
}

Source rolledRight(int cols, int k) {
    return [=](int x, int y) { return std::pair{((x - 1 - k) % cols + cols) % cols + 1, y}; };
}
Source rolledDown(int rows, int k) {
    return [=](int x, int y) { return std::pair{x, ((y - 1 - k) % rows + rows) % rows + 1}; };
}

TEST(RollImage, RollsTheActiveAreaOfTheCurrentBuffer) {
    struct Case {
        std::string keys;
        int cols, rows, buffer;
        bool horizontal;
        int cells;  // how far the shape moves right or down
    };
    const std::vector<Case> cases{
        {"H \"99\" Enter", 25, 25, 1, true, 99},  // 24 to the right: one to the left
        {"H \"1\" Enter", 10, 10, 1, true, 1},
        {"H \"25\" Enter", 25, 25, 1, true, 0},  // a whole turn
        {"H \"0\" Enter", 25, 25, 1, true, 1},   // a step of 0 still makes one pass
        {"h \"q\" Enter", 25, 25, 1, true, 1},   // so does a letter
        {"H \"7x\" Enter", 30, 12, 1, true, 7},  // the leading digits count
        {"H \"a5\" Enter", 30, 12, 1, true, 1},  // and only those
        {"V \"3\" Enter", 25, 25, 1, false, 3},  // the bottom three rows come to the top
        {"2 v \"40\" Enter", 17, 33, 2, false, 40},
        {"3 V \":\" Enter", 80, 80, 3, false, 1},
        {"2 H \"79\" Enter", 80, 80, 2, true, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " on " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        CommandRun run(c.keys, 12, c.cols, c.rows);
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        EXPECT_EQ(ed.state.rollHorizontal, c.horizontal);
        expectMoved(
            run, c.buffer, c.cols, c.rows, c.horizontal ? rolledRight(c.cols, c.cells) : rolledDown(c.rows, c.cells));
        // The panel has put back what it covered and the view shows the rolled cells.
        EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
    }
}

TEST(RollImage, ThreeDownBringsTheBottomRowsToTheTopInOrder) {
    CommandRun run("V \"3\" Enter");
    run.e.loop();
    for (int x = 1; x <= 25; ++x) {
        for (int k = 1; k <= 3; ++k) ASSERT_EQ(run.e.ed.buffers->cell(1, x, k), run.before.cell(1, x, 22 + k));
        ASSERT_EQ(run.e.ed.buffers->cell(1, x, 4), run.before.cell(1, x, 1));
    }
}

// Esc, or Enter on an empty field, rolls nothing, but the status has become
// Move and the indicators say so.
TEST(RollImage, AnEmptyStepOnlySetsMove) {
    for (const std::string keys : {"Enter H Enter", "Enter V Esc", "Del H \"4\" Backspace Enter"}) {
        SCOPED_TRACE(keys);
        CommandRun run(keys);
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
        ShapeBuffers expected = run.before;
        expected.cell(1, 1, 1) = static_cast<int16_t>(keys[0] == 'E' ? 15 : 0);  // Draw or Delete on (1, 1)
        EXPECT_EQ(ed.buffers->slots, expected.slots);
        EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
        EXPECT_TRUE(testing::sameIn(run.e.picture(),
                                    testing::expectedIndicators(testing::kPanel12, {"Moving", 15, 1}),
                                    testing::kPanel12.indicatorArea));
    }
}

TEST(RollImage, AsksInThePromptPanel) {
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "H" : "V");
        CommandRun run(std::string(horizontal ? "H" : "V") + " 5 Enter", 12, 25, 25, 2);
        run.e.loop();
        const Picture expected = shownOverView(25, 25, [&](EditorContext& ed) {
            PromptPanel panel(ed.target());
            panel.prompt(horizontal ? "Roll horizontal step : " : "Roll vertical step : ");
            panel.field(40, 2);
        });
        // The field shows the digit typed; the key that follows it is awaited.
        Picture typed = expected;
        {
            ScriptedEditor draw;
            draw.screen.setMode(12);
            draw.screen.setTextCursor(10, 40);
            draw.screen.printText("5_ ", false);
            const Rect field{39 * 8, 9 * 16, 42 * 8 - 1, 10 * 16 - 1};
            const Picture cells = draw.picture();
            for (int y = field.y0; y <= field.y1; ++y)
                for (int x = field.x0; x <= field.x1; ++x)
                    typed.pixels[static_cast<size_t>(y) * typed.width + x] = static_cast<uint8_t>(cells.at(x, y));
        }
        EXPECT_TRUE(testing::samePicture(run.watched, typed));
    }
}

TEST(MirrorImage, FlipsTheActiveAreaOfTheCurrentBuffer) {
    struct Case {
        std::string keys;
        int cols, rows, buffer;
        bool columns;
    };
    const std::vector<Case> cases{
        {"X Enter", 25, 25, 1, true},
        {"Y Enter", 25, 10, 1, false},
        {"2 x Enter", 10, 80, 2, true},
        {"3 y Enter", 80, 17, 3, false},
        {"Enter Y Enter", 30, 30, 1, false},  // from Draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " on " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        CommandRun run(c.keys, 12, c.cols, c.rows);
        if (c.keys.starts_with("Enter")) run.before.cell(1, 1, 1) = 15;  // painted by Draw before the mirror
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        expectMoved(run, c.buffer, c.cols, c.rows, [&](int x, int y) {
            return c.columns ? std::pair{c.cols - x + 1, y} : std::pair{x, c.rows - y + 1};
        });
        EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
        EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
    }
}

TEST(MirrorImage, TheMiddleColumnStaysAndTheMiddleRowsSwap) {
    CommandRun x("X Enter");
    x.e.loop();
    CommandRun y("Y Enter", 12, 25, 10);
    y.e.loop();
    for (int k = 1; k <= 25; ++k) {
        EXPECT_EQ(x.e.ed.buffers->cell(1, 13, k), x.before.cell(1, 13, k));
        EXPECT_EQ(x.e.ed.buffers->cell(1, 1, k), x.before.cell(1, 25, k));
        EXPECT_EQ(x.e.ed.buffers->cell(1, 25, k), x.before.cell(1, 1, k));
        EXPECT_EQ(y.e.ed.buffers->cell(1, k, 1), y.before.cell(1, k, 10));
        EXPECT_EQ(y.e.ed.buffers->cell(1, k, 5), y.before.cell(1, k, 6));
        EXPECT_EQ(y.e.ed.buffers->cell(1, k, 6), y.before.cell(1, k, 5));
    }
}

// A cancelled question changes nothing: not the cells, not the status, not
// the screen.
TEST(MirrorImage, ACancelledQuestionChangesNothing) {
    for (const std::string keys : {"Enter X Esc", "Enter Y Right Enter", "Del x Esc"}) {
        SCOPED_TRACE(keys);
        CommandRun run(keys);
        CommandRun without(keys.substr(0, keys.find(' ')));
        run.e.loop();
        without.e.loop();
        EXPECT_EQ(run.e.ed.state.editStatus, without.e.ed.state.editStatus);
        EXPECT_EQ(run.e.ed.buffers->slots, without.e.ed.buffers->slots);
        EXPECT_TRUE(testing::samePicture(run.e.picture(), without.e.picture()));
    }
}

TEST(MirrorImage, AsksItsQuestion) {
    for (const bool xAxis : {true, false}) {
        const std::string question = xAxis ? "Mirror image to X axis ? " : "Mirror image to Y axis ? ";
        SCOPED_TRACE(question);
        CommandRun run(xAxis ? "X Esc" : "Y Esc", 12, 25, 25, 1);
        run.e.loop();
        const Picture expected = shownOverView(25, 25, [&](EditorContext& ed) { confirmBox(ed.target(), question); });
        EXPECT_TRUE(testing::samePicture(run.watched, expected));
    }
}

}  // namespace
}  // namespace tessaro
