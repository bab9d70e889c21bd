/*
 * Replaces the shape being edited with one read from disk. The file is read into a local value
 * first, so the early returns leave the buffers alone. Then the buffers and histories are emptied,
 * the mode and grid size set and the screen set up, before the image is decoded and the view
 * drawn.
 */
#include "files/load_image.h"

#include <optional>
#include <string>

#include "context/editor_context.h"
#include "device/ascii.h"
#include "disk/file_layer.h"
#include "files/name_prompt.h"
#include "files/shape_data.h"
#include "ui/confirm_box.h"
#include "ui/editing_reset.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"
#include "ui/prompt_panel.h"
#include "ui/setup_screen.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// The cells of the image go into buffer 1, decoded on the screen.
void decodeIntoBuffer1(EditorContext& ed, const GraphicsArray& image) {
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    const std::vector<uint8_t> cells = decodeShapeImage(ed.screen, ed.profile, cols, rows, image);
    // The decoded cells lie row by row from index 0, while x and y start at 1: with 25 columns,
    // cell (3, 2) is index 27.
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= cols; ++x)
            ed.buffers->cell(1, x, y) = cells[static_cast<std::size_t>(y - 1) * cols + (x - 1)];
    }
}

}  // namespace

void loadImage(EditorContext& ed) {
    if (!confirmBox(ed.target(), "Load image ? ")) return;
    const std::string typed = askShapeName(ed);
    if (typed.empty()) return;

    std::optional<ShapeData> shape = readShapeDataFile(*ed.files, asciiUpper(typed) + ".VGA");
    if (!shape) {
        messageBox(ed.target(), "Invalid data file !", MessageForm::Error);
        return;
    }
    *ed.buffers = ShapeBuffers{};
    ed.histories.clear();
    ed.profile.requestedMode = shape->requestedMode;
    ed.state.gridCols = shape->gridCols;
    ed.state.gridRows = shape->gridRows;
    setupScreen(ed, ed.profile.requestedMode);
    markClipboardEmpty(ed);
    resetEditingState(ed);
    drawStatusPanel(ed);
    // This reads the screen, the profile and the grid size, so it must come after all three are
    // set for the new shape.
    decodeIntoBuffer1(ed, shape->image);
    const Rect r = PromptPanel::rectangle(ed.profile);
    ed.screen.fillBox(r.x0, r.y0, r.x1, r.y1, 0);
    drawEditingView(ed);
    ++ed.savesAndLoads;
}

}  // namespace tessaro
