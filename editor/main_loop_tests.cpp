/*
 * Drives the editor with scripts of key names and checks what they leave behind: the cursor,
 * status and colour in the editor state, the cells of the buffers, and pixels of the grid, preview
 * and panel. A script runs until its keys are used up or the exit screen ends the loop. Tests that
 * need another grid size, cells set beforehand or pictures of the loop alone open mode 12 and
 * start the loop themselves, in that order; the others let one call do it all. Pictures taken at
 * each poll show the screen as it was before the next key took effect, and many checks compare
 * them with a second run that serves as the reference.
 */
#include "editor/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "screens/help_screens.h"
#include "screens/status_screen.h"
#include "tests/support/panel_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using testing::PanelContent;
using testing::ScriptedEditor;

// Each key is followed by a space, so results can be joined to each other or to a further key
// without a separator. A count of zero gives an empty string, which walkTo relies on for column 1
// or row 1.
std::string repeated(const std::string& key, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += key + " ";
    return s;
}

// Keys that walk the cursor from (1, 1) to (x, y).
std::string walkTo(int x, int y) {
    // For (3, 2) this gives "Right Right Down ". It holds only from the starting cell and for a
    // target inside the grid, since a longer walk would wrap.
    return repeated("Right", x - 1) + repeated("Down", y - 1);
}

// A script and the cell, counted from 1, where the cursor must stand once it has run.
struct MoveCase {
    std::string keys;
    int x, y;
};

// A step that would cross an edge lands on the first cell of the opposite side, whatever its
// length, and the excess is dropped. Five Shift+PgDn go 1, 6, 11, 16, 21 on both axes, and the
// sixth value, 26, becomes 1. The two axes wrap independently: PgUp from (1, 1) gives column 2 and
// row 25.
TEST(MainLoop, CursorMovesWrapToTheOppositeEdge) {
    const std::vector<MoveCase> cases{
        {"Left", 25, 1},
        {"Up", 1, 25},
        {"Right Right Shift+Left", 25, 1},  // from column 3, not column 23
        {"Up Up Up", 1, 23},
        {"Up Up Up Shift+Down", 1, 1},  // from row 23 past 25
        {"Shift+Right", 6, 1},
        {"Shift+Down Shift+Down", 1, 11},
        {"Home", 25, 25},
        {"Down Down Right Right Home", 2, 2},
        {"Shift+PgDn Shift+Home", 1, 1},
        {"Shift+Home", 25, 25},
        {"PgUp", 2, 25},
        {"End", 25, 2},
        {"PgDn", 2, 2},
        {"Left Up PgDn", 1, 1},  // from the bottom-right cell to the top-left
        {"Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn Shift+PgDn", 1, 1},
        {"Right Shift+Right Shift+Right Shift+Right Shift+Right Shift+Right", 1, 1},  // 27 wraps to 1
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE("keys '" + c.keys + "'");
        ScriptedEditor e(c.keys);
        e.run();
        EXPECT_EQ(e.ed.state.cursorX, c.x);
        EXPECT_EQ(e.ed.state.cursorY, c.y);
        const auto& g = testing::kPanel12;
        PanelContent shown;
        shown.cursorX = c.x;
        shown.cursorY = c.y;
        // Only the read-out area is compared, so the test depends on the coordinates shown there
        // and not on the rest of the screen.
        EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedReadouts(g, shown), g.readoutArea));
    }
}

// The two sizes differ so that mixing up the column and row limits would show. With 12 rows,
// Shift+Down goes 1, 6, 11, and then 16 wraps to 1; with 30 columns the fifth Shift+Right still
// fits at 26.
TEST(MainLoop, ColumnsWrapAtGridColsAndRowsAtGridRows) {
    const std::vector<MoveCase> cases{
        {"Left", 30, 1},
        {"Up", 1, 12},
        {"Home", 30, 12},
        {"Shift+Up", 1, 12},
        {repeated("Shift+Right", 6), 1, 1},  // 31 wraps to 1
        {repeated("Shift+Right", 5), 26, 1},
        {repeated("Shift+Down", 2), 1, 11},
        {repeated("Shift+Down", 3), 1, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE("keys '" + c.keys + "'");
        ScriptedEditor e(c.keys);
        // The sizes are set before the view is opened, so that it is laid out for this grid.
        e.ed.state.gridCols = 30;
        e.ed.state.gridRows = 12;
        e.open(12);
        e.loop();
        EXPECT_EQ(e.ed.state.cursorX, c.x);
        EXPECT_EQ(e.ed.state.cursorY, c.y);
    }
}

// The paint step runs once per pass, after the key has moved the cursor, so the four cells skipped
// by each long step stay empty. Enter paints column 1, the next four moves paint 6, 11, 16 and 21,
// and the fifth goes past 25 back to column 1.
TEST(MainLoop, FiveShiftRightsInDrawPaintOnlyTheCellsLandedOn) {
    ScriptedEditor e("Enter " + repeated("Shift+Right", 5));
    e.run();
    const std::vector<int> painted{1, 6, 11, 16, 21};
    for (int y = 1; y <= 25; ++y) {
        for (int x = 1; x <= 25; ++x) {
            const bool expected = y == 1 && std::find(painted.begin(), painted.end(), x) != painted.end();
            EXPECT_EQ(e.ed.buffers->cell(1, x, y), expected ? 15 : 0) << x << "," << y;
            // The middle of the cell on the grid and its preview pixel.
            EXPECT_EQ(e.pixel(200 + 14 * (x - 1) + 7, 72 + 14 * (y - 1) + 7), expected ? 15 : 0) << x << "," << y;
            // The 88 is 100 - 25 / 2 in integer division, the preview's left offset for 25
            // columns.
            EXPECT_EQ(e.pixel(88 + x, 108 + y), expected ? 15 : 0) << x << "," << y;
        }
    }
}

TEST(MainLoop, KeysWithoutMeaningChangeNothing) {
    ScriptedEditor before;
    before.run();
    // Letters that no command uses, in both cases, the digits other than 1
    // to 3, and keys that no table lists.
    const std::string keys =
        "z Z 0 4 5 6 7 8 9 "
        "Tab Space Backspace Ins F5 F6 F7 F8 F9 F10 Ctrl+A Ctrl+B ! : \"#\"";
    // The reference run gets no keys at all, so any trace of these keys on the screen makes the
    // pictures differ.
    ScriptedEditor e(keys);
    e.run();
    EXPECT_TRUE(testing::samePicture(e.picture(), before.picture()));
    EXPECT_EQ(e.ed.state.cursorX, 1);
    EXPECT_EQ(e.ed.state.cursorY, 1);
    EXPECT_EQ(e.ed.state.editStatus, EditStatus::Move);
    EXPECT_EQ(e.ed.state.currentBuffer, 1);
    EXPECT_EQ(e.ed.state.currentColour, 15);
    EXPECT_FALSE(e.ed.state.quitRequested);
}

struct StatusCase {
    std::string keys;
    EditStatus expected;
};

// Enter and Del each switch their own status on, replace the other one, and return to Move when
// pressed again. A buffer key also ends drawing or erasing, even when it names the buffer already
// shown, as in "Enter 1".
TEST(MainLoop, EditStatusTransitions) {
    const std::vector<StatusCase> cases{
        {"Enter", EditStatus::Draw},
        {"Del", EditStatus::Delete},
        {"1", EditStatus::Move},
        {"2", EditStatus::Move},
        {"Enter Enter", EditStatus::Move},
        {"Enter Del", EditStatus::Delete},
        {"Enter 1", EditStatus::Move},
        {"Enter 3", EditStatus::Move},
        {"Del Enter", EditStatus::Draw},
        {"Del Del", EditStatus::Move},
        {"Del 2", EditStatus::Move},
        {"Del 1", EditStatus::Move},
    };
    for (const StatusCase& c : cases) {
        ScriptedEditor e(c.keys);
        e.run();
        EXPECT_EQ(e.ed.state.editStatus, c.expected) << "keys '" << c.keys << "'";
    }
}

// A grid size and the cell to paint in it, counted from 1.
struct PaintCase {
    int cols, rows, x, y;
};

TEST(MainLoop, PaintingAndErasingShowInTheCellAndThePreview) {
    const std::vector<PaintCase> cases{
        {25, 25, 3, 2},
        {25, 25, 4, 5},
        {24, 24, 3, 2},
        {24, 24, 4, 5},
        {11, 13, 11, 13},
        {10, 10, 1, 1},
        {80, 10, 79, 10},
        {31, 40, 16, 40},
    };
    for (const PaintCase& c : cases) {
        for (bool erase : {false, true}) {
            SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + ", cell (" + std::to_string(c.x) +
                         "," + std::to_string(c.y) + ")" + (erase ? ", erased" : ""));
            // The walk is made in Move and paints nothing. Enter switches to Draw and the
            // following pass paints the cell; Del then switches to Delete, and the pass after it
            // sets the same cell to 0.
            ScriptedEditor e(walkTo(c.x, c.y) + "Enter" + (erase ? " Del" : ""));
            e.ed.state.gridCols = static_cast<int16_t>(c.cols);
            e.ed.state.gridRows = static_cast<int16_t>(c.rows);
            e.open(12);
            e.ed.state.currentColour = 4;
            e.loop();
            const int colour = erase ? 0 : 4;
            EXPECT_EQ(e.ed.buffers->cell(1, c.x, c.y), colour);

            const CellRect r = cellRect(e.ed.layout, c.x, c.y);
            for (int py = r.y1; py <= r.y2; ++py) {
                for (int px = r.x1; px <= r.x2; ++px) {
                    // The fill covers the whole rectangle and the grid lines are drawn over it
                    // afterwards, so the outermost pixels must be 7 in the painted and the erased
                    // case alike.
                    const bool edge = px == r.x1 || px == r.x2 || py == r.y1 || py == r.y2;
                    ASSERT_EQ(e.pixel(px, py), edge ? 7 : colour) << "(" << px << "," << py << ")";
                }
            }
            // The preview pixel is (100 - cols \ 2 + x, 108 + y), integer division.
            const int previewX = 100 - c.cols / 2 + c.x, previewY = 108 + c.y;
            // For 31 columns, cell (16, 40) lies at 100 - 15 + 16 = 101 and 108 + 40 = 148.
            EXPECT_EQ(e.pixel(previewX, previewY), colour);
            // The scan reaches past the preview to catch stray pixels. With 24 columns the preview
            // spans 89 to 112 and the scan 88 to 113; with an odd count such as 25 the preview
            // itself ends at 113.
            int lit = 0;
            for (int py = 108; py <= 108 + c.rows + 1; ++py)
                for (int px = 100 - c.cols / 2; px <= 100 + c.cols / 2 + 1; ++px) lit += e.pixel(px, py) != 0;
            EXPECT_EQ(lit, erase ? 0 : 1) << "no other preview pixel is set";
        }
    }
}

TEST(MainLoop, BufferKeyShowsTheBufferAndStopsDrawing) {
    ScriptedEditor e("Right Down Enter 2");
    e.open(12);
    // Written straight into buffer 2 while buffer 1 is on screen, so colour 9 can appear only once
    // the key has brought up the other buffer.
    e.ed.buffers->cell(2, 5, 5) = 9;
    e.loop();
    const EditorState& st = e.ed.state;
    EXPECT_EQ(st.currentBuffer, 2);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_EQ(st.cursorX, 2) << "the cursor stays where it is";
    EXPECT_EQ(st.cursorY, 2);
    EXPECT_EQ(e.ed.buffers->cell(1, 2, 2), 15) << "painted in buffer 1 before the switch";
    EXPECT_EQ(e.ed.buffers->cell(2, 2, 2), 0) << "nothing painted in buffer 2";
    EXPECT_EQ(e.pixel(200 + 14 + 7, 72 + 14 + 7), 0) << "cell (2, 2) shows buffer 2";
    EXPECT_EQ(e.pixel(200 + 14 * 4 + 7, 72 + 14 * 4 + 7), 9) << "cell (5, 5) of buffer 2";
    EXPECT_EQ(e.pixel(88 + 5, 108 + 5), 9);
    EXPECT_EQ(e.pixel(88 + 2, 108 + 2), 0);
    const auto& g = testing::kPanel12;
    PanelContent shown;
    shown.buffer = 2;
    shown.cursorX = shown.cursorY = 2;
    EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedIndicators(g, shown), g.indicatorArea));
    EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedReadouts(g, shown), g.readoutArea));
}

// The reference run stops just before Esc, so equal pictures mean that the question left no trace
// and the cells painted earlier are back in view.
TEST(MainLoop, EscThenCancelKeepsEditingAsBefore) {
    for (const std::string cancel : {"Esc", "Left Enter", "Right Enter", "Left Right Left Enter", "Up Down x Esc"}) {
        SCOPED_TRACE("Esc then " + cancel);
        ScriptedEditor before("Enter Right Down");
        before.run();
        ScriptedEditor e("Enter Right Down Esc " + cancel);
        EXPECT_FALSE(e.run()) << "the editor goes on until the keys run out";
        EXPECT_FALSE(e.ed.state.quitRequested);
        EXPECT_EQ(e.ed.state.editStatus, EditStatus::Draw);
        EXPECT_EQ(e.ed.state.cursorX, 2);
        EXPECT_EQ(e.ed.state.cursorY, 2);
        EXPECT_TRUE(testing::samePicture(e.picture(), before.picture()));
    }
}

// Two steps to either side come back to OK, while a single one, in the cancel cases above, leads
// away from it: the choice goes round between two answers. The run returns true when the exit
// screen was reached and false when the keys ran out.
TEST(MainLoop, EscThenOkEndsOnTheExitScreen) {
    for (const std::string ok : {"Enter", "Left Left Enter", "Right Right Enter"}) {
        ScriptedEditor e("Esc " + ok);
        EXPECT_TRUE(e.run()) << ok;
        EXPECT_EQ(e.screen.mode(), 0) << ok;
    }
}

// The colour of the top edge of the cursor box in cell (1, 1) at every poll.
std::vector<int> cursorEdgeAtEachPoll(const std::string& keys) {
    ScriptedEditor e(keys);
    std::vector<int> seen;
    // The sample at (207, 72) is the middle of the top edge of cell (1, 1), whose corner is at
    // (200, 72). Frames of another width are skipped because the coordinates mean nothing there.
    e.frontend.onPoll = [&](const Framebuffer& fb) {
        if (fb.width() == 640) seen.push_back(fb.at(207, 72));
    };
    e.run();
    return seen;
}

TEST(MainLoop, CursorBoxCyclesThroughTheColoursWhileNoKeyComes) {
    // Poll 1 finds no key; each further poll follows the box drawn in the
    // next colour; the key erases the box in colour 7.
    std::vector<int> expected{7, 7};
    for (int c = 1; c <= 15; ++c) expected.push_back(c);
    // After 15 the colour wraps to 0. Twenty empty polls, the poll that hands over z and the one
    // that ends the script make 22 values in all.
    for (int c : {0, 1, 2, 3}) expected.push_back(c);
    expected.push_back(7);
    EXPECT_EQ(cursorEdgeAtEachPoll("idle:20 z"), expected);

    EXPECT_EQ(cursorEdgeAtEachPoll("z"), (std::vector<int>{7, 7})) << "a key waiting skips the box";
    // Three empty polls bring the colour to 3, but that box is drawn after z has been read and
    // erased before the next poll, so 3 is never seen. The second wait starts with 4, again
    // visible only from its third poll.
    EXPECT_EQ(cursorEdgeAtEachPoll("idle:3 z idle:2 9"), (std::vector<int>{7, 7, 1, 2, 7, 7, 4, 7}))
        << "the colour goes on from where the last wait left it";
}

TEST(MainLoop, CursorBoxFollowsTheCursor) {
    ScriptedEditor e("Right Down idle:2");
    std::vector<int> seen;
    e.frontend.onPoll = [&](const Framebuffer& fb) {
        if (fb.width() == 640) seen.push_back(fb.at(200 + 14 + 7, 72 + 14));
    };
    e.run();
    // After the second key the box outlines cell (2, 2) in colour 1 after the
    // first empty poll of the wait; the next poll ends the script.
    ASSERT_GE(seen.size(), 2u);
    // The five polls see 7, 7, 7, 7, 1: two for the keys, two empty ones, and the last, which ends
    // the script. The first empty poll picks colour 1, but the box is drawn only after the second.
    EXPECT_EQ(seen[seen.size() - 1], 1);
    EXPECT_EQ(seen[seen.size() - 2], 7);
    const CellRect r = cellRect(e.ed.layout, 2, 2);
    for (int x = r.x1; x <= r.x2; ++x) {
        EXPECT_EQ(e.pixel(x, r.y1), 1) << x;
        EXPECT_EQ(e.pixel(x, r.y2), 1) << x;
    }
    EXPECT_EQ(e.pixel(r.x1 - 14, r.y1), 7) << "cell (1, 2) keeps its grid line";
}

// C opens the picker; its answer is the drawing colour, which the panel's
// swatch shows and the next painted cell takes. Esc keeps the colour.
TEST(MainLoop, ColourKeyChoosesTheDrawingColour) {
    struct Case {
        std::string keys;
        int colour;
    };
    // The picker starts at colour 0, not at the current 15, so two Rights reach 2 and an immediate
    // Enter picks 0. The last Enter of each script belongs to the editor and switches to Draw,
    // which paints cell (1, 1).
    const std::vector<Case> cases{
        {"C Right Right Enter Enter", 2},
        {"c Enter Enter", 0},
        {"C Right Esc Enter", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedEditor e(c.keys);
        e.run();
        EXPECT_EQ(e.ed.state.currentColour, c.colour);
        EXPECT_EQ(e.ed.buffers->cell(1, 1, 1), c.colour) << "painted in Draw with the chosen colour";
        const auto& g = testing::kPanel12;
        PanelContent shown;
        shown.colour = c.colour;
        shown.statusWord = "Drawing";
        EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedIndicators(g, shown), g.indicatorArea));
    }
}

// G in either case runs the grid-size change and its follow-up: typing the
// sizes already set draws nothing and leaves the cursor; new sizes home it.
// The status stays in both cases.
TEST(MainLoop, GridKeyRedrawsOnlyWhenASizeChanged) {
    struct Case {
        std::string grid;
        int cols, rows, cursorX, cursorY;
    };
    const std::vector<Case> cases{
        {"g Enter \"25\" Enter \"25\" Enter", 25, 25, 3, 2},
        {"G Enter \"25\" Enter Enter", 25, 25, 3, 2},
        {"G Esc", 25, 25, 3, 2},
        {"G Enter \"30\" Enter \"12\" Enter", 30, 12, 1, 1},
        {"g Enter \"25\" Enter \"24\" Enter", 25, 24, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // Leaves the cursor at (3, 2) in Draw: the two Dels switch Delete on and off again before
        // Enter. A homed cursor and a lost status can thus both be told from the state before G.
        const std::string before = "Right Right Down Del Del Enter ";
        ScriptedEditor e(before + c.grid);
        e.run();
        EXPECT_EQ(e.ed.state.gridCols, c.cols);
        EXPECT_EQ(e.ed.state.gridRows, c.rows);
        EXPECT_EQ(e.ed.state.cursorX, c.cursorX);
        EXPECT_EQ(e.ed.state.cursorY, c.cursorY);
        EXPECT_EQ(e.ed.state.editStatus, EditStatus::Draw);
        // With the size unchanged the picture must equal that of a run in which G was never
        // pressed.
        if (c.cols == 25 && c.rows == 25) {
            ScriptedEditor without(before);
            without.run();
            EXPECT_TRUE(testing::samePicture(e.picture(), without.picture()));
        }
    }
}

// The pictures showHelp draws for these keys, called on its own over the
// editing view of mode 12, one at each poll.
std::vector<testing::Picture> helpAlone(const std::string& keys) {
    ScriptedEditor e(keys);
    e.open(12);
    std::vector<testing::Picture> shots;
    // Set after the view has been opened, so that the polls recorded are those of the help. Each
    // picture is taken before its key acts: "2 Esc" yields page 1 and then page 2.
    e.frontend.onPoll = [&](const Framebuffer&) { shots.push_back(e.picture()); };
    showHelp(e.ed);
    return shots;
}

// F1 opens the help; 2 and 1 switch its pages; Esc ends it without asking
// to quit, and the editing view is drawn afresh.
TEST(MainLoop, F1ShowsTheHelpPagesAndThenTheEditingView) {
    const std::vector<testing::Picture> pages = helpAlone("2 Esc");
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_FALSE(testing::samePicture(pages[0], pages[1])) << "the two pages differ";
    ScriptedEditor fresh;
    fresh.open(12);
    const testing::Picture view = fresh.picture();

    ScriptedEditor e("F1 2 1 Esc");
    e.open(12);
    std::vector<testing::Picture> shots;
    e.frontend.onPoll = [&](const Framebuffer&) { shots.push_back(e.picture()); };
    EXPECT_FALSE(e.loop());
    // One picture before each of the four keys and one at the poll that ends the script.
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_TRUE(testing::samePicture(shots[0], view));
    EXPECT_TRUE(testing::samePicture(shots[1], pages[0])) << "page 1";
    EXPECT_TRUE(testing::samePicture(shots[2], pages[1])) << "page 2";
    EXPECT_TRUE(testing::samePicture(shots[3], pages[0])) << "page 1 again";
    EXPECT_TRUE(testing::samePicture(shots[4], view)) << "the editing view after Esc";
    EXPECT_FALSE(e.ed.state.quitRequested);
}

// The key that ends the help does nothing else: no cursor move, no status
// change, no buffer switch, no second help, no quit question. What the
// editor then shows is the editing view in buffer 1 with the cursor at (1, 1).
TEST(MainLoop, TheKeyThatEndsTheHelpIsNotPassedOn) {
    for (const std::string end : {"Right", "Down", "F1", "F4", "Enter", "Del", "3", "Esc", "c"}) {
        SCOPED_TRACE("F1 then " + end);
        // Buffer 3 and column 2 are chosen first so that the return to buffer 1 and cell (1, 1) is
        // visible. The 6 put in buffer 3 would show in the final picture if that buffer were still
        // displayed.
        ScriptedEditor e("3 Right F1 " + end);
        e.open(12);
        e.ed.buffers->cell(3, 1, 1) = 6;
        testing::Picture last;
        e.frontend.onPoll = [&](const Framebuffer&) { last = e.picture(); };
        e.loop();
        const EditorState& st = e.ed.state;
        EXPECT_EQ(st.currentBuffer, 1);
        EXPECT_EQ(st.cursorX, 1);
        EXPECT_EQ(st.cursorY, 1);
        EXPECT_EQ(st.editStatus, EditStatus::Move);
        EXPECT_EQ(e.ed.buffers->cell(1, 1, 1), 0) << "nothing painted";

        ScriptedEditor fresh;
        fresh.open(12);
        *fresh.ed.buffers = *e.ed.buffers;
        // The cells copied from the tested run reach the reference screen only through this
        // redraw.
        redrawAll(fresh.ed);
        EXPECT_TRUE(testing::samePicture(last, fresh.picture()));
    }
}

// F4 shows the settings of the moment the key came, as showStatus draws
// them on its own; after the next key the editor starts afresh in buffer 1.
TEST(MainLoop, F4ShowsTheStatusOfTheMomentAndThenTheEditingView) {
    const std::string keys = "2 C Right Right Right Right Enter " + walkTo(7, 12) + "Enter F4 x";
    long keyCount = 0;
    // A key begins at each character that is not a space and stands first or after a space; "Enter
    // F4 x" counts as 3. Quoted text containing spaces would be miscounted.
    for (size_t i = 0; i < keys.size(); ++i) keyCount += keys[i] != ' ' && (i == 0 || keys[i - 1] == ' ');
    ScriptedEditor e(keys);
    e.ed.state.gridCols = 30;
    e.ed.state.gridRows = 20;
    e.open(12);
    EditorState atF4;
    testing::Picture shown;
    e.frontend.onPoll = [&](const Framebuffer&) {
        // The script has 27 keys. With 25 handed over, F4 is still to come and the state is the
        // one it will show; with 26, the status screen is up and waiting for x.
        if (e.frontend.keysHanded() == keyCount - 2) atF4 = e.ed.state;
        if (e.frontend.keysHanded() == keyCount - 1) shown = e.picture();
    };
    e.loop();
    // The captured state is checked first because the reference below is built from it.
    ASSERT_EQ(atF4.editStatus, EditStatus::Draw);
    ASSERT_EQ(atF4.currentColour, 4);
    ASSERT_EQ(atF4.currentBuffer, 2);
    ASSERT_EQ(atF4.cursorX, 7);
    ASSERT_EQ(atF4.cursorY, 12);

    ScriptedEditor alone("x");
    alone.ed.state.gridCols = 30;
    alone.ed.state.gridRows = 20;
    alone.open(12);
    // Replaced after opening, so that the status screen is drawn from exactly the captured
    // settings.
    alone.ed.state = atF4;
    testing::Picture expected;
    alone.frontend.onPoll = [&](const Framebuffer&) { expected = alone.picture(); };
    showStatus(alone.ed);
    // Only the panel is compared, as the view behind it comes from a run that painted nothing.
    const Rect panel{160, 96, 480, 384};
    EXPECT_TRUE(testing::sameIn(shown, expected, panel));

    // The settings return to their starting values, but the buffers keep their cells, as the one
    // painted in buffer 2 shows.
    const EditorState& st = e.ed.state;
    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 1);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_EQ(e.ed.buffers->cell(2, 7, 12), 4) << "painted before F4";
    EXPECT_EQ(e.ed.buffers->cell(1, 1, 1), 0) << "x is not passed on, and Move paints nothing";
}

}  // namespace
}  // namespace tessaro
