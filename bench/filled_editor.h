#pragma once

#include <cstdint>
#include <string>

#include "context/editor_context.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/mode_table.h"
#include "device/screen_device.h"
#include "model/screen_profile.h"
#include "ui/editing_view.h"

namespace tessaro {

// Puts the editor in the mode with a grid x grid grid, all three buffers
// full of cells in the colours the mode shows, and draws it once.
inline void fillAndDraw(EditorContext& ed, int mode, int grid) {
    const int colours = modeFacts(profileFor(mode)->screenMode)->colours;
    ed.profile.requestedMode = static_cast<int16_t>(mode);
    ed.state.gridCols = ed.state.gridRows = static_cast<int16_t>(grid);
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= grid; ++x)
            for (int y = 1; y <= grid; ++y) ed.buffers->cell(b, x, y) = static_cast<int16_t>((x * y + x + b) % colours);
    redrawAll(ed);
}

// An editor of the benchmarks, filled and drawn by fillAndDraw, with its keys
// (if a benchmark needs any) from a script.
struct FilledEditor {
    FilledEditor(int mode, int grid, const std::string& keys = "")
        : frontend(parseKeyScript(keys)), screen(frontend), ed(screen) {
        fillAndDraw(ed, mode, grid);
    }
    HeadlessFrontend frontend;
    ScreenDevice screen;
    EditorContext ed;
};

}  // namespace tessaro
