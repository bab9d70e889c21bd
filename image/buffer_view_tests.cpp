#include "image/buffer_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using testing::DrawStep;
using testing::Picture;
using testing::ScriptedEditor;

// The buffer view worked out by hand: bands of gridRows + 3 lines, the
// clipboard in band 5, each cell one pixel at (x + 5, top + y + 1).
Picture expectedView(int mode, const EditorContext& ed, int captionSize) {
    const int cols = ed.state.gridCols, rows = ed.state.gridRows, h = rows + 3;
    std::vector<DrawStep> steps;
    const auto band = [&](int b, const std::string& caption, const CellGrid& cells) {
        const int top = (b - 1) * h;
        steps.push_back(testing::boxStep(0, top, cols + 10, b * h, 15));
        // top + rows / 2 on reals, halves to even.
        const double middle = top + rows / 2.0;
        const int y = middle - static_cast<int>(middle) == 0.5 && static_cast<int>(middle) % 2 == 0
                          ? static_cast<int>(middle)
                          : static_cast<int>(middle + 0.5);
        steps.push_back(testing::textStep(cols + 12, y, caption, captionSize, 15));
        for (int x = 1; x <= cols; ++x)
            for (int yy = 1; yy <= rows; ++yy)
                steps.push_back(testing::fillStep(x + 5, top + yy + 1, x + 5, top + yy + 1, cells[x][yy]));
    };
    band(1, " Buffer  1", ed.buffers->grid(1));
    band(2, " Buffer  2", ed.buffers->grid(2));
    band(3, " Buffer  3", ed.buffers->grid(3));
    band(5, " Clipboard", ed.clipboard->cells);
    return testing::expectedPicture(mode, steps);
}

void fillStore(EditorContext& ed) {
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y) ed.buffers->cell(b, x, y) = static_cast<int16_t>((x * b + y * 3) % 16);
    for (int x = 1; x <= 80; ++x)
        for (int y = 1; y <= 80; ++y) ed.clipboard->cells[x][y] = static_cast<int16_t>((x * y) % 16);
}

// The whole screen while the view waits for its key, in every screen size
// and in grids from the smallest to the largest: the bands, the captions in
// size 1 on 200-line screens and 2 on the others, and every cell. With 80
// rows on a 200-line screen the clipboard band lies below the screen and
// only what falls on it is drawn.
TEST(BufferView, BandsCaptionsAndCells) {
    struct Case {
        int mode, cols, rows, captionSize;
    };
    const std::vector<Case> cases{
        {12, 25, 25, 2},
        {12, 80, 80, 2},
        {9, 33, 17, 2},
        {8, 25, 25, 1},
        {7, 25, 25, 1},
        {7, 80, 80, 1},
        {1, 10, 50, 1},
        {13, 17, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        ScriptedEditor e("Space");
        e.open(static_cast<int16_t>(c.mode));
        fillStore(e.ed);
        e.ed.state.gridCols = static_cast<int16_t>(c.cols);
        e.ed.state.gridRows = static_cast<int16_t>(c.rows);
        restartEditing(e.ed);
        Picture shown;
        e.frontend.onPoll = [&](const Framebuffer&) { shown = e.picture(); };
        e.ed.clipboard->holdsImage = false;  // the clipboard shows all the same
        viewBuffers(e.ed);
        EXPECT_TRUE(testing::samePicture(shown, expectedView(e.ed.profile.screenMode, e.ed, c.captionSize)));
    }
}

// After the key, the editor is drawn afresh with its start values; the
// cells and the grid stay.
TEST(BufferView, EndsWithAFullRedraw) {
    ScriptedEditor e("2 Right Down Enter Ctrl+V Ctrl+C");
    e.open(12);
    fillStore(e.ed);
    restartEditing(e.ed);
    e.ed.clipboard->holdsImage = true;
    e.loop();
    const EditorState& st = e.ed.state;
    EXPECT_EQ(st.currentBuffer, 1);
    EXPECT_EQ(st.currentColour, 15);
    EXPECT_EQ(st.cursorX, 1);
    EXPECT_EQ(st.cursorY, 1);
    EXPECT_EQ(st.editStatus, EditStatus::Move);
    EXPECT_FALSE(e.ed.clipboard->holdsImage);
    EXPECT_EQ(e.ed.buffers->cell(2, 2, 2), 15) << "painted in Draw before the view";

    ScriptedEditor fresh;
    fresh.open(12);
    *fresh.ed.buffers = *e.ed.buffers;
    redrawAll(fresh.ed);
    EXPECT_TRUE(testing::samePicture(e.picture(), fresh.picture()));
}

}  // namespace
}  // namespace tessaro
