#pragma once

#include <cstdint>
#include <string>

#include "context/editor_context.h"
#include "tests/support/scripted_editor.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/status_panel.h"

namespace tessaro::testing {

// Every buffer gets cells of its own, in and outside the grid, and the
// clipboard a pattern of its own, so that a cell that moves where it should
// not, or changes where nothing should, shows.
inline void fillStore(EditorContext& ed) {
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y)
                ed.buffers->cell(b, x, y) = static_cast<int16_t>((x * 3 + y * 5 + x * y + b) % 16);
    for (int x = 1; x <= 80; ++x)
        for (int y = 1; y <= 80; ++y) ed.clipboard->cells[x][y] = static_cast<int16_t>((x + y * 7) % 16);
}

inline bool inGrid(int x, int y, int cols = 25, int rows = 25) {
    return x >= 1 && x <= cols && y >= 1 && y <= rows;
}

// An editor in the given mode on a cols x rows grid, the store filled when
// asked, with its keys ready to run; the screen is kept when the key
// numbered `watch` (from 0) is awaited.
struct CommandRun {
    explicit CommandRun(const std::string& keys, int mode = 12, int cols = 25, int rows = 25, long watch = -1,
                        bool filled = true)
        : e(keys) {
        e.ed.state.gridCols = static_cast<int16_t>(cols);
        e.ed.state.gridRows = static_cast<int16_t>(rows);
        e.open(static_cast<int16_t>(mode));
        if (filled) fillStore(e.ed);
        restartEditing(e.ed);
        before = *e.ed.buffers;
        clipBefore = e.ed.clipboard->cells;
        start = e.picture();
        e.frontend.onPoll = [this, watch](const Framebuffer&) {
            if (e.frontend.keysHanded() == watch) watched = e.picture();
        };
    }
    ScriptedEditor e;
    ShapeBuffers before;
    CellGrid clipBefore;
    Picture start, watched;
};

// The screen a fresh editor in the mode shows for the same store and state:
// the editing view with its panel, indicators and read-outs.
inline Picture viewOf(const EditorContext& ed, int mode = 12) {
    ScriptedEditor fresh;
    fresh.ed.state.gridCols = ed.state.gridCols;
    fresh.ed.state.gridRows = ed.state.gridRows;
    fresh.open(static_cast<int16_t>(mode));
    *fresh.ed.buffers = *ed.buffers;
    fresh.ed.state = ed.state;
    drawEditingView(fresh.ed);
    drawIndicators(fresh.ed);
    showCursorX(fresh.ed);
    showCursorY(fresh.ed);
    return fresh.picture();
}

}  // namespace tessaro::testing
