#include "ui/cell_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/headless/headless_frontend.h"
#include "device/mode_table.h"
#include "device/screen_device.h"
#include "model/screen_profile.h"
#include "tests/support/device/patterned_screen.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

// The cells as they are defined, one at a time: the interior with fillBox
// and the preview pixel with setPixel, both on the real coordinates.
void referenceCells(EditorContext& ed) {
    for (int y = 1; y <= ed.state.gridRows; ++y)
        for (int x = 1; x <= ed.state.gridCols; ++x) {
            const int c = ed.buffers->cell(ed.state.currentBuffer, x, y);
            const CellRect r = cellRect(ed.layout, x, y);
            ed.screen.fillBox(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, c);
            ed.screen.setPixel(previewX(ed, x), previewY(ed, y), c);
        }
}

struct Case {
    int mode, cols, rows;
    // A change to the layout after it is drawn, to reach the odd geometries.
    std::function<void(EditorLayout&)> bend;
    std::string what;
};

// The editing view drawn in the mode with the buffer full of a pattern that
// uses bits past the mode's colours, then the cells repainted in another
// pattern by draw: the picture that leaves.
std::vector<uint8_t> repainted(const Case& c, const std::function<void(EditorContext&)>& draw) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen(frontend);
    EditorContext ed(screen);
    ed.profile.requestedMode = static_cast<int16_t>(c.mode);
    ed.state.gridCols = static_cast<int16_t>(c.cols);
    ed.state.gridRows = static_cast<int16_t>(c.rows);
    auto paint = [&](int salt) {
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y)
                ed.buffers->cell(ed.state.currentBuffer, x, y) = static_cast<int16_t>(x * 31 + y * 17 + x * y * salt);
    };
    paint(1);
    redrawAll(ed);
    if (c.bend) c.bend(ed.layout);
    paint(3);
    draw(ed);
    return testing::screenPixels(screen);
}

TEST(RedrawCells, GivesThePixelsOfEachCellDrawnByTheFormula) {
    const std::vector<Case> cases = {
        {12, 10, 10, {}, "the smallest grid"},
        {12, 25, 25, {}, "the usual grid"},
        {12, 80, 80, {}, "the largest grid"},
        {12, 80, 13, {}, "wide and short"},
        {9, 17, 80, {}, "a real preview row in mode 9"},
        {8, 80, 80, {}, "mode 8"},
        {7, 50, 50, {}, "mode 7 at its largest"},
        {1, 33, 21, {}, "mode 1 shown in mode 7"},
        {13, 50, 50, {}, "mode 13, the preview touching the grid"},
        {13, 10, 47, {}, "mode 13, tall"},
        {12,
         30,
         30,
         [](EditorLayout& l) { l.cellWidth = l.cellHeight = 1; },
         "cells one pixel wide: interiors turned round over the neighbours"},
        {12, 30, 30, [](EditorLayout& l) { l.cellWidth = l.cellHeight = 2; }, "cells with a one-pixel interior"},
        {12,
         20,
         20,
         [](EditorLayout& l) { l.previewCentreX = static_cast<int16_t>(l.gridLeft + 30); },
         "preview pixels on the cells"},
        {12, 40, 40, [](EditorLayout& l) { l.gridLeft = -30, l.gridTop = 300; }, "a grid running off the screen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repainted(c, redrawCells), repainted(c, referenceCells)) << c.what;
    }
}

}  // namespace
}  // namespace tessaro
