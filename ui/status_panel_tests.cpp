/*
 * Checks the status panel pixel by pixel in several screen modes. ScriptedEditor runs the editor
 * on a list of keys, and the support code builds the picture to expect from a PanelGeometry and a
 * PanelContent. Some tests run the whole editor; others open it, set the state by hand and call
 * the drawing functions directly.
 */
#include "ui/status_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/panel_picture.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_reset.h"

namespace tessaro {
namespace {

using testing::PanelContent;
using testing::PanelGeometry;
using testing::ScriptedEditor;

TEST(StatusPanel, WholePanelAfterStartUp) {
    // Each mode gets a new editor without keys, so the panel shows the starting state. The
    // comparison is limited to the panel's frame, and the rest of the screen does not matter here.
    for (const PanelGeometry& g :
         {testing::kPanel12, testing::kPanel9, testing::kPanel8, testing::panel320(13), testing::panel320(7)}) {
        SCOPED_TRACE("mode " + std::to_string(g.mode));
        ScriptedEditor e;
        e.run(std::to_string(g.mode));
        EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedPanel(g), g.frame));
    }
}

// The numbers follow from mode 12's scales, 2 across and 2.4 down: the frame is 90 * 2 = 180 wide
// and starts at row 240, and the dividers at 145 and 185 fall on rows 348 and 444.
TEST(StatusPanel, FrameDividersAndCompartmentsInMode12) {
    ScriptedEditor e;
    e.run();
    for (int x = 0; x <= 180; ++x) {
        EXPECT_EQ(e.pixel(x, 240), 15) << x;
        EXPECT_EQ(e.pixel(x, 479), 15) << x;
    }
    for (int y = 240; y <= 479; ++y) {
        EXPECT_EQ(e.pixel(0, y), 15) << y;
        EXPECT_EQ(e.pixel(180, y), 15) << y;
        // The column beside the frame must stay black, which shows that no fill has leaked out.
        EXPECT_EQ(e.pixel(181, y), 0) << y;
    }
    // Columns 0 and 180 are left out, as the white frame crosses the dividers' ends there.
    for (int x = 1; x < 180; ++x) {
        EXPECT_EQ(e.pixel(x, 348), 10) << x;
        EXPECT_EQ(e.pixel(x, 444), 11) << x;
    }
    // Corners of each compartment, clear of any label.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 241}, {179, 241}, {1, 347}, {179, 347}})
        EXPECT_EQ(e.pixel(x, y), 2) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 349}, {179, 349}, {1, 443}, {179, 443}})
        EXPECT_EQ(e.pixel(x, y), 1) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 445}, {179, 445}, {1, 478}, {179, 478}})
        EXPECT_EQ(e.pixel(x, y), 3) << x << "," << y;
}

// Here the scaling gives fractions: 145 * 1.75 = 253.75 and 185 * 1.75 = 323.75, which land on
// rows 254 and 324. The pixels directly above and below each divider check that the fills reach
// right up to it.
TEST(StatusPanel, DividersOfMode9LieOnRows254And324) {
    ScriptedEditor e;
    e.run("9");
    for (int x = 1; x < 180; ++x) {
        EXPECT_EQ(e.pixel(x, 254), 10) << x;
        EXPECT_EQ(e.pixel(x, 324), 11) << x;
    }
    EXPECT_EQ(e.pixel(178, 253), 2);
    EXPECT_EQ(e.pixel(178, 255), 1);
    EXPECT_EQ(e.pixel(178, 323), 1);
    EXPECT_EQ(e.pixel(178, 325), 3);
}

struct IndicatorCase {
    std::string keys;
    PanelContent shown;
    EditStatus status;
};

TEST(StatusPanel, IndicatorsChangeAtOnce) {
    // Enter and Del choose drawing and deleting, and a second Enter goes back to moving. Choosing
    // a buffer also ends drawing or deleting: "Enter 3" shows buffer 3 with "Moving".
    const std::vector<IndicatorCase> cases{
        {"", {"Moving", 15, 1}, EditStatus::Move},
        {"Enter", {"Drawing", 15, 1}, EditStatus::Draw},
        {"Del", {"Deleting", 15, 1}, EditStatus::Delete},
        {"3", {"Moving", 15, 3}, EditStatus::Move},
        {"Enter 3", {"Moving", 15, 3}, EditStatus::Move},
        {"Del 2", {"Moving", 15, 2}, EditStatus::Move},
        {"Enter Enter", {"Moving", 15, 1}, EditStatus::Move},
        {"3 Enter 1", {"Moving", 15, 1}, EditStatus::Move},
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE("keys '" + c.keys + "'");
        ScriptedEditor e(c.keys);
        e.run();
        EXPECT_EQ(e.ed.state.editStatus, c.status);
        EXPECT_EQ(e.ed.state.currentBuffer, c.shown.buffer);
        const PanelGeometry& g = testing::kPanel12;
        EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedIndicators(g, c.shown), g.indicatorArea));
    }
}

TEST(StatusPanel, SwatchShowsTheCurrentColour) {
    struct Case {
        int mode, colour;
    };
    // Colour 0 checks that black is painted like any other colour, and 200 that mode 13 goes
    // beyond 16 colours.
    for (Case c : {Case{12, 0}, Case{12, 4}, Case{12, 15}, Case{13, 200}, Case{13, 0}, Case{9, 14}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", colour " + std::to_string(c.colour));
        ScriptedEditor e;
        e.open(static_cast<int16_t>(c.mode));
        // Set after the editor is open, so the swatch can change just through the drawIndicators
        // call that follows.
        e.ed.state.currentColour = static_cast<int16_t>(c.colour);
        drawIndicators(e.ed);
        const PanelGeometry g = c.mode == 12  ? testing::kPanel12
                                : c.mode == 9 ? testing::kPanel9
                                              : testing::panel320(13);
        // The middle of the swatch is read directly as well, so this check does not depend on the
        // expected picture.
        EXPECT_EQ(e.pixel((g.swatch.x0 + g.swatch.x1) / 2, (g.swatch.y0 + g.swatch.y1) / 2), c.colour);
        EXPECT_TRUE(
            testing::sameIn(e.picture(), testing::expectedIndicators(g, {"Moving", c.colour, 1}), g.indicatorArea));
    }
}

// The reset puts the editing back to its start values; the drawing changes
// no state, and the panel drawn after the reset over the old one shows what
// a new one shows.
TEST(StatusPanel, ResetPutsTheEditingStateBackAndDrawingChangesNone) {
    ScriptedEditor e;
    e.open(12);
    EditorState& st = e.ed.state;
    // Each value differs from its start value, so a field that the reset forgot, or that the
    // drawing changed, would show up below.
    st.cursorX = 9;
    st.cursorY = 4;
    st.editStatus = EditStatus::Delete;
    st.currentColour = 4;
    st.currentBuffer = 2;
    st.lastKey = "q";
    st.quitRequested = true;

    drawIndicators(e.ed);
    drawStatusPanel(e.ed);
    EXPECT_EQ(st.cursorX, 9);
    EXPECT_EQ(st.cursorY, 4);
    EXPECT_EQ(st.editStatus, EditStatus::Delete);
    EXPECT_EQ(st.currentColour, 4);
    EXPECT_EQ(st.currentBuffer, 2);
    EXPECT_EQ(st.lastKey, "q");
    EXPECT_TRUE(st.quitRequested);
    // Except the frame that only the editing view draws last.
    const PanelGeometry& g = testing::kPanel12;
    // The frame's rectangle less one pixel on each side, which leaves the outer lines out of both
    // comparisons.
    const Rect inside{g.frame.x0 + 1, g.frame.y0 + 1, g.frame.x1 - 1, g.frame.y1 - 1};
    EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedPanel(g, {"Deleting", 4, 2, 9, 4}), inside));

    resetEditingState(e.ed);
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 1);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_TRUE(st.lastKey.empty());
    EXPECT_FALSE(st.quitRequested);
    // Drawn straight over the "Deleting" panel without clearing the screen, so leftovers of the
    // old texts would fail the comparison.
    drawStatusPanel(e.ed);
    EXPECT_TRUE(testing::sameIn(e.picture(), testing::expectedPanel(g), inside));
}

TEST(StatusPanel, FrameStaysWholeWhenTheReadoutsChange) {
    for (const int mode : {1, 7, 8, 9, 12, 13}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // The read-outs are drawn again after every move, with wide numbers.
        ScriptedEditor e("Right Down Shift+Right Shift+Down Left Up");
        e.ed.state.gridCols = e.ed.state.gridRows = 80;
        e.open(static_cast<int16_t>(mode));
        e.loop();
        // The frame's right and bottom lines: 180 and 479 in mode 12, 180 and 349 in mode 9.
        const int right = 90 * e.ed.profile.scaleX, bottom = static_cast<int>(200 * e.ed.profile.scaleY) - 1;
        for (int x = 0; x <= right; ++x) ASSERT_EQ(e.pixel(x, bottom), 15) << "bottom line at x = " << x;
        // The lowest 21 rows lie beside the read-outs, where a number drawn too wide would cut
        // into the side lines. ASSERT ends the test at the first broken pixel instead of listing a
        // whole line of them.
        for (int y = bottom - 20; y <= bottom; ++y) {
            ASSERT_EQ(e.pixel(0, y), 15) << "left line at y = " << y;
            ASSERT_EQ(e.pixel(right, y), 15) << "right line at y = " << y;
        }
    }
}

}  // namespace
}  // namespace tessaro
