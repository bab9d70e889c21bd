#include "files/load_image.h"

#include <optional>
#include <string>

#include "device/ascii.h"
#include "device/file_layer.h"
#include "files/shape_data.h"
#include "model/cell_geometry.h"
#include "model/editor.h"
#include "ui/confirm_box.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"
#include "ui/prompt_panel.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

std::optional<ShapeData> readFile(Editor& ed, const std::string& name) {
    FileLayer& files = *ed.files;
    files.closeFile();
    files.openFile(name, FileMode::Random, 2);
    std::optional<ShapeData> shape = readShapeData(files);
    files.closeFile();
    return shape;
}

// The image put on the screen at the preview's corner: each cell takes the
// colour of its pixel there, and a second, exclusive-or put leaves the
// rectangle black.
void decodeIntoBuffer1(Editor& ed, const GraphicsArray& image) {
    ScreenDevice& s = ed.screen;
    const RealPoint corner = previewCorner(ed.profile, ed.state.gridCols);
    s.putImage(corner.x, corner.y, image, PutManner::Pset);
    for (int x = 1; x <= ed.state.gridCols; ++x) {
        for (int y = 1; y <= ed.state.gridRows; ++y)
            ed.buffers->cell(1, x, y) = static_cast<int16_t>(s.getPixel(corner.x + x, corner.y + y));
    }
    s.putImage(corner.x, corner.y, image, PutManner::Xor);
}

}  // namespace

void loadImage(Editor& ed) {
    if (!confirmBox(ed.target(), "Load image ? ")) return;
    std::string typed;
    {
        PromptPanel panel(ed.target());
        panel.prompt("Input file name : ");
        typed = panel.field(15 * ed.profile.scaleX, 8);
    }
    if (typed.empty()) return;

    std::optional<ShapeData> shape = readFile(ed, asciiUpper(typed) + ".VGA");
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
    drawStatusPanel(ed);
    decodeIntoBuffer1(ed, shape->image);
    const Rect r = PromptPanel::rectangle(ed.profile);
    ed.screen.fillBox(r.x0, r.y0, r.x1, r.y1, 0);
    drawEditingView(ed);
}

}  // namespace tessaro
