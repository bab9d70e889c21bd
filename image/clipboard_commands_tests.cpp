#include "image/clipboard_commands.h"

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
#include "ui/status_panel.h"

namespace tessaro {
namespace {

using testing::CommandRun;
using testing::fillStore;
using testing::inGrid;
using testing::Picture;
using testing::ScriptedEditor;
using testing::viewOf;

// A pixel inside the border of the box messageBox draws in mode 12.
constexpr int kInsideX = 115, kInsideY = 220;

TEST(Clipboard, CopyThenPasteIntoAnotherBuffer) {
    // Copy asks, confirms with its blue box; paste in buffer 2 asks and paints.
    CommandRun copy("Ctrl+C Enter Space 2 Ctrl+P Enter", 12, 25, 25, 2);
    copy.e.loop();
    EXPECT_EQ(copy.watched.at(kInsideX, kInsideY), 1) << "the information box";
    const EditorContext& ed = copy.e.ed;
    EXPECT_TRUE(ed.clipboard->holdsImage);
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 80; ++y) {
            const int16_t b1 = copy.before.cell(1, x, y);
            ASSERT_EQ(ed.clipboard->cells[x][y], inGrid(x, y) ? b1 : copy.clipBefore[x][y]) << x << "," << y;
            ASSERT_EQ(ed.buffers->cell(2, x, y), inGrid(x, y) ? b1 : copy.before.cell(2, x, y)) << x << "," << y;
            ASSERT_EQ(ed.buffers->cell(1, x, y), b1);
            ASSERT_EQ(ed.buffers->cell(3, x, y), copy.before.cell(3, x, y));
        }
    }
    EXPECT_EQ(ed.state.currentBuffer, 2);
    EXPECT_TRUE(testing::samePicture(copy.e.picture(), viewOf(ed)));
}

// Without a copy or cut before it, paste shows its red box and asks nothing:
// the key after the one that closes the box goes to the main loop.
TEST(Clipboard, PasteOfAnEmptyClipboardOnlySaysSo) {
    CommandRun paste("Ctrl+P Space", 12, 25, 25, 1);
    paste.e.loop();
    EXPECT_EQ(paste.watched.at(kInsideX, kInsideY), 4) << "the error box";
    Picture open;
    {
        ScriptedEditor plain;
        plain.open(12);
        fillStore(plain.ed);
        restartEditing(plain.ed);
        open = plain.picture();
    }
    EXPECT_TRUE(testing::samePicture(paste.e.picture(), open));
    EXPECT_EQ(paste.e.ed.buffers->grid(1), paste.before.grid(1));

    // A box shown over the view (the view's own pixels around it) that says
    // "Clipboard is empty" in the error form.
    ScriptedEditor shown("Space");
    shown.open(12);
    fillStore(shown.ed);
    restartEditing(shown.ed);
    Picture expected;
    shown.frontend.onPoll = [&](const Framebuffer&) { expected = shown.picture(); };
    messageBox(shown.ed.target(), "Clipboard is empty", MessageForm::Error);
    EXPECT_TRUE(testing::samePicture(paste.watched, expected));
}

// The view shows the clipboard, but it ends with a full redraw, which
// empties it for paste and makes buffer 1 current.
TEST(Clipboard, BufferViewEmptiesTheClipboardForPaste) {
    CommandRun run("3 Ctrl+C Enter Space Ctrl+V Space Ctrl+P Space", 12, 25, 25, 7);
    run.e.loop();
    EXPECT_EQ(run.watched.at(kInsideX, kInsideY), 4) << "Clipboard is empty";
    EXPECT_EQ(run.e.ed.state.currentBuffer, 1);
    EXPECT_FALSE(run.e.ed.clipboard->holdsImage);
    EXPECT_EQ(run.e.ed.clipboard->cells[5][5], run.before.cell(3, 5, 5)) << "the cells stay";
}

TEST(Clipboard, CutMovesTheBufferIntoTheClipboard) {
    CommandRun cut("Enter Ctrl+X Enter Space", 12, 25, 25, 3);
    cut.e.loop();
    EXPECT_EQ(cut.watched.at(kInsideX, kInsideY), 1) << "Image cut into clipboard";
    const EditorContext& ed = cut.e.ed;
    EXPECT_TRUE(ed.clipboard->holdsImage);
    EXPECT_EQ(ed.state.editStatus, EditStatus::Move);
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 80; ++y) {
            // Draw painted the cursor's cell before the cut.
            const int16_t was = x == 1 && y == 1 ? 15 : cut.before.cell(1, x, y);
            ASSERT_EQ(ed.clipboard->cells[x][y], inGrid(x, y) ? was : cut.clipBefore[x][y]) << x << "," << y;
            ASSERT_EQ(ed.buffers->cell(1, x, y), inGrid(x, y) ? 0 : was) << x << "," << y;
        }
    }
    EXPECT_TRUE(testing::samePicture(cut.e.picture(), viewOf(ed)));
}

// What a cancelled question still does: cut sets Move, paste repaints the
// unchanged cells, new image homes the cursor; nothing else changes.
TEST(Clipboard, CancelledQuestions) {
    struct Case {
        std::string keys;
        int cursorX, cursorY;
        EditStatus status = EditStatus::Move;
    };
    const std::vector<Case> cases{
        {"Right Down Enter Ctrl+X Esc", 2, 2},
        {"Right Down Enter Ctrl+X Right Enter", 2, 2},
        {"Right Right Down Ctrl+C Esc", 3, 2},
        {"Ctrl+C Enter Space Right Down Enter Ctrl+P Esc", 2, 2, EditStatus::Draw},  // paste keeps the status
        {"Right Right Down Enter N Esc", 1, 1},
        {"Right Right Down Del N Right Enter", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CommandRun run(c.keys);
        run.e.loop();
        const EditorContext& ed = run.e.ed;
        EXPECT_EQ(ed.state.cursorX, c.cursorX);
        EXPECT_EQ(ed.state.cursorY, c.cursorY);
        const bool copied = c.keys.find("Ctrl+C Enter") != std::string::npos;
        EXPECT_EQ(ed.clipboard->holdsImage, copied);
        EXPECT_EQ(ed.state.editStatus, c.status);
        // Only what Draw or Delete did to the cells the cursor stood on.
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 80; ++y) {
                if (ed.buffers->cell(1, x, y) != run.before.cell(1, x, y)) {
                    ASSERT_TRUE((x == 2 || x == 3) && y == 2) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(ed.buffers->grid(2), run.before.grid(2));
        EXPECT_TRUE(testing::samePicture(run.e.picture(), viewOf(ed)));
    }
}

// New image clears only the active area of the current buffer: a cell
// outside a 10 x 10 grid keeps its colour and shows again when the grid grows.
TEST(Clipboard, NewImageClearsOnlyTheActiveArea) {
    ScriptedEditor e("2 Right Down N Enter");
    e.open(12);
    fillStore(e.ed);
    e.ed.state.gridCols = e.ed.state.gridRows = 10;
    restartEditing(e.ed);
    const ShapeBuffers before = *e.ed.buffers;
    e.loop();
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 80; ++y) {
            ASSERT_EQ(e.ed.buffers->cell(2, x, y), inGrid(x, y, 10, 10) ? 0 : before.cell(2, x, y)) << x << "," << y;
            ASSERT_EQ(e.ed.buffers->cell(1, x, y), before.cell(1, x, y));
        }
    }
    EXPECT_EQ(e.ed.state.cursorX, 1);
    EXPECT_EQ(e.ed.state.cursorY, 1);
    EXPECT_EQ(e.ed.state.currentBuffer, 2);
    EXPECT_EQ(e.ed.buffers->cell(2, 20, 20), before.cell(2, 20, 20));
    EXPECT_NE(e.ed.buffers->cell(2, 20, 20), 0);
}

}  // namespace
}  // namespace tessaro
